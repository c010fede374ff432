// SPDX-License-Identifier: GPL-3.0-or-later
#include "decimal_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "number_text.h"

namespace physlabs::results {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// DecimalOf's digits from the C locale's "d.dddddddddddddde+XX", correctly rounded.
DecimalDigits FifteenDigitsByText(double magnitude) {
  DecimalDigits digits;
  const NumberText text = ScientificText(magnitude, 14);
  const std::string_view written = text.View();
  const auto e = written.find('e');
  digits.Digits.reserve(e - 1);
  digits.Digits += written.front();
  digits.Digits += written.substr(2, e - 2);
  digits.Digits.erase(digits.Digits.find_last_not_of('0') + 1);  // the first digit is not 0
  int exponent = 0;
  const std::string_view power = written.substr(e + 1);
  std::from_chars(power.data() + (power.front() == '+' ? 1 : 0), power.data() + power.size(), exponent);
  digits.Exponent = exponent + 1;  // d.ddd x 10^X is 0.dddd x 10^(X+1)
  return digits;
}

#if defined(__SIZEOF_INT128__)
__extension__ using UInt128 = unsigned __int128;  // GCC and Clang on 64-bit targets and WebAssembly

// 10^0 .. 10^19, every power of ten that 64 bits hold.
constexpr auto kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

// The same digits worked out in integers, without a text, for the values from about 10^-5 to
// 10^15 that the worked results are made of: a normal double is m x 2^-k exactly, and the
// 15-digit integer of 0.d1..d15 x 10^e is m x 10^(15 - e) / 2^k rounded to nearest, ties to
// even, as the C library rounds. Nothing for the other values, where 10^(15 - e) or the
// product would not fit.
std::optional<DecimalDigits> FifteenDigitsExactly(double magnitude) {
  constexpr std::uint64_t kTenTo14 = 100000000000000ull, kTenTo15 = 1000000000000000ull;
  std::uint64_t bits;  // std::bit_cast, which Emscripten's C++ library does not have yet
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int biasedExponent = static_cast<int>(bits >> 52);
  if (biasedExponent == 0) return std::nullopt;  // subnormal
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int k = 1075 - biasedExponent;
  if (k <= 0 || k >= 128) return std::nullopt;
  // A guess at e with 10^(e-1) <= magnitude < 10^e, from magnitude >= 2^(biasedExponent - 1023);
  // the range of the scaled value corrects it.
  int e = static_cast<int>(std::floor((biasedExponent - 1023) * 0.30102999566398120)) + 1;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int scale = 15 - e;
    if (scale < 0 || scale > 19) return std::nullopt;
    const UInt128 scaled = UInt128{m} * kPowersOfTen[scale];  // below 2^53 x 10^19 < 2^117
    const UInt128 whole = scaled >> k;
    if (whole < kTenTo14) {
      --e;
      continue;
    }
    if (whole >= kTenTo15) {
      ++e;
      continue;
    }
    const UInt128 rest = scaled - (whole << k), half = UInt128{1} << (k - 1);
    std::uint64_t n = static_cast<std::uint64_t>(whole) + (rest > half || (rest == half && (whole & 1) != 0) ? 1 : 0);
    DecimalDigits digits;
    digits.Exponent = e;
    if (n == kTenTo15) {  // rounded up into the next power of ten: 9.99..96 becomes 1
      digits.Digits = "1";
      ++digits.Exponent;
      return digits;
    }
    char text[15];
    std::to_chars(text, text + sizeof text, n);  // 15 digits, as 10^14 <= n < 10^15
    digits.Digits.assign(text, std::string_view(text, sizeof text).find_last_not_of('0') + 1);  // the first is not 0
    return digits;
  }
  return std::nullopt;
}
#endif

}  // namespace

std::optional<DecimalReading> ReadDecimal(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);

  // Rebuilt as "[-]digits[.digits][e[-]digits]", the plain form, which knows no comma.
  std::string plain;
  plain.reserve(text.size() + 8);
  std::size_t i = 0;
  if (text[i] == '+' || text[i] == '-') {
    if (text[i] == '-') plain += '-';
    ++i;
  }
  int integerDigits = 0, fractionDigits = 0;
  while (i < text.size() && IsDigit(text[i])) plain += text[i++], ++integerDigits;
  if (i < text.size() && (text[i] == ',' || text[i] == '.')) {
    plain += '.';
    ++i;
    while (i < text.size() && IsDigit(text[i])) plain += text[i++], ++fractionDigits;
  }
  if (integerDigits + fractionDigits == 0) return std::nullopt;
  int exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digits = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == digits || i - digits > 5) return std::nullopt;
    std::from_chars(text.data() + (text[start] == '+' ? start + 1 : start), text.data() + i, exponent);
    plain += 'e' + std::to_string(exponent);
  }
  if (i != text.size()) return std::nullopt;

  DecimalReading reading;
  const auto value = ReadPlainNumber(plain);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  reading.Value = *value;
  reading.LastPlace = exponent - fractionDigits;
  reading.LastNonzeroPlace = reading.LastPlace;
  const std::string_view mantissa = std::string_view(plain).substr(0, plain.find('e'));
  int zeros = 0;  // written digits after the last nonzero one, the point not counted
  for (std::size_t k = mantissa.size(); k-- > 0;) {
    const char c = mantissa[k];
    if (c >= '1' && c <= '9') {
      reading.LastNonzeroPlace = reading.LastPlace + zeros;
      break;
    }
    zeros += c != '.';
  }
  return reading;
}

DecimalDigits DecimalOf(double value) {
  if (value == 0 || !std::isfinite(value)) {
    DecimalDigits zero;
    zero.Negative = std::signbit(value);
    return zero;
  }
  const double magnitude = std::fabs(value);
#if defined(__SIZEOF_INT128__)
  std::optional<DecimalDigits> exact = FifteenDigitsExactly(magnitude);
  DecimalDigits digits = exact ? *std::move(exact) : FifteenDigitsByText(magnitude);
#else
  DecimalDigits digits = FifteenDigitsByText(magnitude);
#endif
  digits.Negative = std::signbit(value);
  return digits;
}

double ValueOf(const DecimalDigits& value) {
  if (value.IsZero()) return value.Negative ? -0.0 : 0.0;
  const std::string text = (value.Negative ? "-0." : "0.") + value.Digits + "e" + std::to_string(value.Exponent);
  return ReadPlainNumber(text).value_or(0);
}

DecimalDigits RoundToPlace(const DecimalDigits& value, int place) {
  if (value.IsZero()) return value;
  const int kept = value.Exponent - place;
  if (kept < 0) {
    DecimalDigits zero = value;
    zero.Digits.clear();
    return zero;
  }
  if (kept == 0) {  // the first digit is the one dropped: 0.0096 at 10^-2
    DecimalDigits rounded = value;
    if (value.Digits.front() >= '5') {
      rounded.Digits = "1";
      ++rounded.Exponent;
    } else {
      rounded.Digits.clear();
    }
    return rounded;
  }
  return RoundHalfUp(value, kept);
}

std::string FixedText(const DecimalDigits& value, int place, const std::string& separator) {
  // The digits from the highest place needed down to `place`, the separator before 10^-1.
  const int highest = value.IsZero() ? 1 : std::max(value.Exponent, 1);
  const int lowest = std::min(place, 0);
  const bool negative = value.Negative && !value.IsZero();
  std::string text(static_cast<std::size_t>(highest - lowest) + (lowest < 0 ? separator.size() : 0) + negative, '0');
  char* out = text.data();
  if (negative) *out++ = '-';
  for (int position = highest - 1; position >= lowest; --position) {
    if (position == -1) out = std::copy(separator.begin(), separator.end(), out);
    const int index = value.Exponent - 1 - position;  // Digits[0] is the 10^(Exponent-1) digit
    const bool shown = !value.IsZero() && index >= 0 && index < static_cast<int>(value.Digits.size());
    *out++ = shown ? value.Digits[index] : '0';
  }
  return text;
}

}  // namespace physlabs::results
