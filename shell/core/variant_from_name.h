// SPDX-License-Identifier: GPL-3.0-or-later
// The name variant K of the labs that identify a student by surname and name.
#pragma once

#include <string>
#include <string_view>

namespace physlabs {

// The text in the Windows-1251 code page, one byte per character: a character that the code
// page cannot represent, and each byte of a malformed UTF-8 sequence, becomes "?" (63); the
// invisible tag characters U+E0000 to U+E007F are left out.
std::string ToWindows1251(std::string_view utf8);

// K from a UTF-8 text: the bytes of its Windows-1251 form, each read as a signed 8-bit number
// (Cyrillic letters count negative), summed; the sum times the 64-bit 0.1, formed at extended
// precision, truncated toward zero; the absolute value of that.
//   "Иванов Александр" -> 39,  "Ivanov" -> 62,  "я" -> 0,  "" -> 0
// K is never negative but for texts of over 170 million characters (see the definition).
int VariantFromName(std::string_view utf8);

}  // namespace physlabs
