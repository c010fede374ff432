// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8, the encoding of every text in the programs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace physlabs {

struct Utf8Character {
  char32_t Code = 0;
  std::size_t Length = 0;  // 1 to 4 bytes; 0 for a malformed sequence
};

// The well-formed UTF-8 character at the start of `text`; Length 0 when it starts with a
// malformed, overlong, surrogate or cut-off sequence (or is empty).
Utf8Character DecodeUtf8Character(std::string_view text);

// The length of the well-formed UTF-8 character at the start of `text` (1 to 4), or 0 when
// it starts with a malformed, overlong, surrogate or cut-off sequence.
std::size_t Utf8CharacterLength(std::string_view text);

// Appends the UTF-8 form of a code point of up to U+10FFFF that is not a surrogate.
void AppendUtf8(std::string& out, char32_t code);

bool IsValidUtf8(std::string_view text);

// The number of characters of a valid UTF-8 text.
std::size_t Utf8CharacterCount(std::string_view text);

}  // namespace physlabs
