// SPDX-License-Identifier: GPL-3.0-or-later
#include "decimal_text.h"

#include <charconv>
#include <cmath>

#include "number_text.h"

namespace physlabs::results {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<DecimalReading> ReadDecimal(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);

  // Rebuilt as "[-]digits[.digits][e[-]digits]", the plain form, which knows no comma.
  std::string plain;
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
  const std::string mantissa = plain.substr(0, plain.find('e'));
  const auto lastNonzero = mantissa.find_last_of("123456789");
  if (lastNonzero != std::string::npos) {
    const std::size_t end = mantissa.size() - 1;
    int zeros = 0;  // written digits after the last nonzero one, the point not counted
    for (std::size_t k = lastNonzero + 1; k <= end; ++k) zeros += mantissa[k] != '.';
    reading.LastNonzeroPlace = reading.LastPlace + zeros;
  }
  return reading;
}

DecimalDigits DecimalOf(double value) {
  DecimalDigits digits;
  digits.Negative = std::signbit(value);
  if (value == 0 || !std::isfinite(value)) return digits;
  const NumberText text = ScientificText(std::fabs(value), 14);  // "d.dddddddddddddde+XX"
  const std::string_view written = text.View();
  const auto e = written.find('e');
  digits.Digits.reserve(e - 1);
  digits.Digits += written.front();
  digits.Digits += written.substr(2, e - 2);
  digits.Digits.erase(digits.Digits.find_last_not_of('0') + 1);  // the first digit is not 0
  int exponent = 0;
  const std::string_view power = written.substr(e + 1);
  std::from_chars(power.data() + (power.front() == '+' ? 1 : 0), power.data() + power.size(), exponent);
  digits.Exponent = exponent + 1;  // 0.d1 d2 ... x 10^Exponent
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
  std::string text;
  text.reserve(static_cast<std::size_t>(highest - lowest) + separator.size() + 1);
  if (value.Negative && !value.IsZero()) text += '-';
  for (int position = highest - 1; position >= lowest; --position) {
    if (position == -1) text += separator;
    const int index = value.Exponent - 1 - position;  // Digits[0] is the 10^(Exponent-1) digit
    const bool shown = !value.IsZero() && index >= 0 && index < static_cast<int>(value.Digits.size());
    text += shown ? value.Digits[index] : '0';
  }
  return text;
}

}  // namespace physlabs::results
