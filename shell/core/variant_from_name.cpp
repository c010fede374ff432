// SPDX-License-Identifier: GPL-3.0-or-later
#include "variant_from_name.h"

#include <array>
#include <cstdint>

#include "extended.h"
#include "utf8.h"

namespace physlabs {
namespace {

constexpr char kUnrepresentable = '?';

// The characters of the bytes 0x80 to 0xBF of Windows-1251 (0x98 is unassigned); 0xC0 to
// 0xFF are А to я, U+0410 to U+044F, and 0x00 to 0x7F are ASCII. The conversion is this
// table rather than the C library's iconv, whose handling of the characters outside the code
// page differs between C libraries, so that a text gives the same bytes in every build.
constexpr std::array<char32_t, 64> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0,      0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// The Unicode tag characters, U+E0000 to U+E007F (invisible labels of language or of emoji
// flags), which the conversion drops as the GNU C library's iconv does.
bool IsTagCharacter(char32_t character) { return character >> 7 == 0xE0000 >> 7; }

// The Windows-1251 byte of a character, or "?" where the code page has none.
char Windows1251Byte(char32_t character) {
  if (character < 0x80) return static_cast<char>(character);
  if (character >= 0x0410 && character <= 0x044F) return static_cast<char>(0xC0 + (character - 0x0410));
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    if (kUpperHalf[i] == character) return static_cast<char>(0x80 + i);
  }
  return kUnrepresentable;
}

}  // namespace

std::string ToWindows1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());  // never longer: at most one byte per character
  while (!utf8.empty()) {
    // A character the code page lacks gives one "?"; so does each byte of malformed or cut-off
    // input, after which the conversion goes on with the next byte.
    const Utf8Character character = DecodeUtf8Character(utf8);
    if (character.Length == 0) {
      out += kUnrepresentable;
    } else if (!IsTagCharacter(character.Code)) {
      out += Windows1251Byte(character.Code);
    }
    utf8.remove_prefix(character.Length == 0 ? 1 : character.Length);
  }
  return out;
}

int VariantFromName(std::string_view utf8) {
  double sum = 0;  // a whole number, held as a 64-bit value
  for (const char byte : ToWindows1251(utf8)) sum += static_cast<signed char>(byte);
  constexpr double kTenth = 0.1;
  const Extended product = static_cast<Extended>(sum) * static_cast<Extended>(kTenth);
  // Truncated toward zero to 32 bits. Beyond that range (a name of some 170 million letters)
  // the x87 store gives its "integer indefinite" INT_MIN, whose absolute value is itself.
  const Extended kLimit = 2147483648.0;  // 2^31, exact in every format
  if (!(product > -kLimit && product < kLimit)) return INT32_MIN;
  const auto truncated = static_cast<std::int32_t>(product);
  return truncated < 0 ? -truncated : truncated;
}

}  // namespace physlabs
