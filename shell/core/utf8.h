// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8, the encoding of every text in the programs.
#pragma once

#include <cstddef>
#include <string_view>

namespace physlabs {

// The length of the well-formed UTF-8 character at the start of `text` (1 to 4), or 0 when
// it starts with a malformed, overlong, surrogate or cut-off sequence.
std::size_t Utf8CharacterLength(std::string_view text);

bool IsValidUtf8(std::string_view text);

// The number of characters of a valid UTF-8 text.
std::size_t Utf8CharacterCount(std::string_view text);

}  // namespace physlabs
