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

// The failure's message around the text.
constexpr std::string_view kBeforeText = "'", kAfterText = "' is not a valid floating point value";

[[noreturn]] void Reject(std::string_view text) { throw EConvertError(kBeforeText, text, kAfterText); }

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

// A text that the syntax accepts, in its parts: [-] IntegerDigits [separator FractionDigits]
// [E Exponent], the digits as they stand in the text.
struct DecimalParts {
  bool Negative = false;
  std::string_view IntegerDigits;
  std::string_view FractionDigits;
  long Exponent = 0;

  std::size_t DigitCount() const { return IntegerDigits.size() + FractionDigits.size(); }
  // The power of ten of the whole digits read as one integer.
  long long Scale() const {
    return static_cast<long long>(Exponent) - static_cast<long long>(FractionDigits.size());
  }
};

// The recogniser of the syntax (see str_to_float.h); nothing for a text it rejects.
std::optional<DecimalParts> Recognise(std::string_view text, std::string_view separator) {
  std::size_t at = 0;
  auto skipBlanks = [&] {
    while (at < text.size() && text[at] == ' ') ++at;
  };
  auto skipDigits = [&] {
    const std::size_t from = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    return text.substr(from, at - from);
  };

  DecimalParts parts;
  skipBlanks();
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) parts.Negative = text[at++] == '-';

  parts.IntegerDigits = skipDigits();
  bool readSeparator = false;
  if (!separator.empty() && text.substr(at, separator.size()) == separator) {
    readSeparator = true;
    at += separator.size();
    parts.FractionDigits = skipDigits();
  }
  if (parts.DigitCount() == 0 && !readSeparator) return std::nullopt;

  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    ++at;
    bool negativeExponent = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negativeExponent = text[at++] == '-';
    long exponent = 0;
    while (at < text.size() && IsDigit(text[at]) && exponent < kExponentStop) {
      exponent = exponent * 10 + (text[at++] - '0');
    }
    parts.Exponent = negativeExponent ? -exponent : exponent;
  }

  skipBlanks();
  if (at != text.size()) return std::nullopt;
  return parts;
}

// Most texts take the exact shortcut: at most 19 digits are an integer below 2^64 and exact
// in the extended format, as is 10^|scale| up to 10^27, so the one multiplication or division
// is the correctly rounded value (round to nearest, 64 bits). Nothing for the other texts.
std::optional<Extended> ExactShortcut(const DecimalParts& parts) {
  const long long scale = parts.Scale();
  if (parts.DigitCount() > 19 || scale < -kExactPowers || scale > kExactPowers) return std::nullopt;
  std::uint64_t integer = 0;
  for (const char c : parts.IntegerDigits) integer = integer * 10 + static_cast<unsigned>(c - '0');
  for (const char c : parts.FractionDigits) integer = integer * 10 + static_cast<unsigned>(c - '0');
  const auto significand = static_cast<Extended>(integer);
  const Extended magnitude = scale >= 0 ? significand * kPowersOfTen[scale]
                                        : significand / kPowersOfTen[-scale];
  return parts.Negative ? -magnitude : magnitude;
}

// One correctly rounded conversion of "[-]digits e scale"; no decimal point is handed on, so
// no locale matters. Written into a buffer on the stack unless the text is very long. Nothing
// for a value beyond the extended range.
std::optional<Extended> CorrectlyRoundedReading(const DecimalParts& parts) {
  const std::size_t digitCount = parts.DigitCount();
  const std::size_t length = 1 + std::max<std::size_t>(digitCount, 1) + 1 + 24 + 1;
  char small[128];
  std::string large;
  char* const decimal = length <= sizeof small ? small : (large.resize(length), large.data());
  char* end = decimal;
  if (parts.Negative) *end++ = '-';
  if (digitCount == 0) *end++ = '0';
  end = std::copy(parts.IntegerDigits.begin(), parts.IntegerDigits.end(), end);
  end = std::copy(parts.FractionDigits.begin(), parts.FractionDigits.end(), end);
  *end++ = 'e';
  end = std::to_chars(end, decimal + length - 1, parts.Scale()).ptr;
  *end = '\0';
  return ExtendedFromDecimal(decimal);
}

}  // namespace

Extended StrToFloat(std::string_view text, const TFormatSettings& settings) {
  const std::optional<DecimalParts> parts = Recognise(text, settings.DecimalSeparator);
  if (!parts) Reject(text);
  if (const std::optional<Extended> exact = ExactShortcut(*parts)) return *exact;
  const std::optional<Extended> rounded = CorrectlyRoundedReading(*parts);
  if (!rounded) Reject(text);
  return *rounded;
}

std::string NotAFloatMessage(std::string_view text) {
  return std::string(kBeforeText).append(text).append(kAfterText);
}

}  // namespace physlabs
