// SPDX-License-Identifier: GPL-3.0-or-later
#include "str_to_float.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

#include "exceptions.h"

namespace physlabs {
namespace {

constexpr long kExponentStop = 500;

[[noreturn]] void Reject(std::string_view text) {
  throw EConvertError("'", text, "' is not a valid floating point value");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// 10^0 .. 10^27: 5^27 < 2^64, so each is exact in the extended format's 64-bit significand.
constexpr int kExactPowers = 27;
#if PHYSLABS_PORTABLE_EXTENDED
const auto kPowersOfTen = [] {  // made at start-up: PortableExtended is not a literal type
#else
constexpr auto kPowersOfTen = [] {
#endif
  std::array<Extended, kExactPowers + 1> powers{};
  powers[0] = 1;
  for (int i = 1; i <= kExactPowers; ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

}  // namespace

Extended StrToFloat(std::string_view text, const TFormatSettings& settings) {
  const std::string_view separator = settings.DecimalSeparator;
  std::size_t at = 0;
  auto skipBlanks = [&] {
    while (at < text.size() && text[at] == ' ') ++at;
  };
  auto skipDigits = [&] {
    const std::size_t from = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    return text.substr(from, at - from);
  };

  skipBlanks();
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';

  // The significand's digits: the integer digits, then the fraction digits.
  const std::string_view integerDigits = skipDigits();
  std::string_view fractionDigits;
  bool readSeparator = false;
  if (!separator.empty() && text.substr(at, separator.size()) == separator) {
    readSeparator = true;
    at += separator.size();
    fractionDigits = skipDigits();
  }
  if (integerDigits.empty() && fractionDigits.empty() && !readSeparator) Reject(text);

  long exponent = 0;
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    ++at;
    bool negativeExponent = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negativeExponent = text[at++] == '-';
    while (at < text.size() && IsDigit(text[at]) && exponent < kExponentStop) {
      exponent = exponent * 10 + (text[at++] - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }

  skipBlanks();
  if (at != text.size()) Reject(text);

  const long long scale = static_cast<long long>(exponent) - static_cast<long long>(fractionDigits.size());
  const std::size_t digitCount = integerDigits.size() + fractionDigits.size();

  // Most texts take the exact shortcut: at most 19 digits are an integer below 2^64 and
  // exact in the extended format, as is 10^|scale| up to 10^27, so the one multiplication or
  // division is the correctly rounded value (round to nearest, 64 bits).
  if (digitCount <= 19 && scale >= -kExactPowers && scale <= kExactPowers) {
    std::uint64_t integer = 0;
    for (const char c : integerDigits) integer = integer * 10 + static_cast<unsigned>(c - '0');
    for (const char c : fractionDigits) integer = integer * 10 + static_cast<unsigned>(c - '0');
    const auto significand = static_cast<Extended>(integer);
    const Extended magnitude = scale >= 0 ? significand * kPowersOfTen[scale]
                                          : significand / kPowersOfTen[-scale];
    return negative ? -magnitude : magnitude;
  }

  // One correctly rounded conversion of "[-]digits e scale"; no decimal point is handed on,
  // so no locale matters. Written into a buffer on the stack unless the text is very long.
  const std::size_t length = 1 + std::max<std::size_t>(digitCount, 1) + 1 + 24 + 1;
  char small[128];
  std::string large;
  char* const decimal = length <= sizeof small ? small : (large.resize(length), large.data());
  char* end = decimal;
  if (negative) *end++ = '-';
  if (digitCount == 0) *end++ = '0';
  end = std::copy(integerDigits.begin(), integerDigits.end(), end);
  end = std::copy(fractionDigits.begin(), fractionDigits.end(), end);
  *end++ = 'e';
  end = std::to_chars(end, decimal + length - 1, scale).ptr;
  *end = '\0';
  const std::optional<Extended> value = ExtendedFromDecimal(decimal);
  if (!value) Reject(text);
  return *value;
}

}  // namespace physlabs
