// SPDX-License-Identifier: GPL-3.0-or-later
// Text to number, as the record-book number is read. The syntax:
//
//   blanks* [+|-] digits* [separator digits*] [(E|e) [+|-] digits*] blanks*
//
// with at least one digit or the separator before the exponent. Only the space counts as a
// blank. The exponent stops at the digit that brings it to 500 or more, so a longer exponent
// leaves a digit behind and is rejected. Worked examples with the Russian settings:
//
//   "37", " 37 ", "+37", "37,0", "3,7E1"  -> 37
//   ","  -> 0        "5,"  -> 5        "1E"  -> 1
//   "", " ", "-", "37.5", "1 000", "abc", "3,7,1", "1E5000"  -> EConvertError
//
// The value is the decimal number rounded once to extended precision; one beyond the extended
// range (about 1.19E4932) is rejected too. The failure is an EConvertError whose message is
// NotAFloatMessage(text), with the whole text as given.
#pragma once

#include <string>
#include <string_view>

#include "extended.h"
#include "format_settings.h"

namespace physlabs {

Extended StrToFloat(std::string_view text, const TFormatSettings& settings);

// The message of the failure for a text that is not a number, the one sentence of the error
// box that the programs make themselves: "'abc' is not a valid floating point value".
std::string NotAFloatMessage(std::string_view text);

}  // namespace physlabs
