// SPDX-License-Identifier: GPL-3.0-or-later
// The error box's texts that the programs make themselves, as every face shows them, built
// from the core's own messages. tests/core/str_to_float_test.cpp, extended_test.cpp and
// application_texts_test.cpp hold those messages and their full stop literally; every other
// test takes them from here, so that a change of a text is one change in one test.
#pragma once

#include <string>
#include <string_view>

#include "application_texts.h"
#include "exceptions.h"
#include "str_to_float.h"

namespace physlabs {

// "'abc' is not a valid floating point value."
inline std::string NotAFloatBox(std::string_view text) { return ErrorBoxText(NotAFloatMessage(text)); }

// "Floating point overflow."
inline std::string OverflowBox() { return ErrorBoxText(EOverflow()); }

}  // namespace physlabs
