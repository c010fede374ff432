// SPDX-License-Identifier: GPL-3.0-or-later
#include "float_to_str.h"

#include <algorithm>
#include <cmath>

#include "decimal_digits.h"

namespace physlabs {
namespace {

// Turns a number into text in two steps: the value becomes decimal digits with an exponent, then
// the digits are laid out with the caller's separators. The exponent counts the digits before the
// decimal point, so 28.4137 has 2 and 0.0001 has -3. FloatToStr asks for 15 digits and uses the
// general layout, while FloatToStrF takes 18 digits and rounds those half up to what the format
// needs. Infinities and NaNs return before any digits are formed.
constexpr int kGeneralPrecision = 15;
constexpr int kMaxPrecision = 18;

// "INF", "-INF" or "NAN" for a value that has no digits; empty for a finite value.
std::string NonFiniteText(Extended value) {
  if (IsNaN(value)) return "NAN";
  if (IsInf(value)) return value < 0 ? "-INF" : "INF";
  return {};
}

// The digits d[from, from + count), padded with zeros where they run out.
std::string DigitsPadded(const std::string& digits, int from, int count) {
  std::string text;
  for (int i = from; i < from + count; ++i) {
    text.push_back(i < static_cast<int>(digits.size()) ? digits[i] : '0');
  }
  return text;
}

std::string GeneralText(const DecimalDigits& d, int precision, const TFormatSettings& settings) {
  if (d.IsZero()) return "0";
  const std::string& digits = d.Digits;
  const int count = static_cast<int>(digits.size());
  std::string text = d.Negative ? "-" : "";
  // At precision 15, 1e15 has exponent 16 and takes the E form, while 0.0001 with exponent -3
  // still gets three zeros after the separator.
  if (d.Exponent > precision || d.Exponent < -3) {
    text += digits[0];
    if (count > 1) text += settings.DecimalSeparator + digits.substr(1);
    text += 'E';
    text += IntToStr(d.Exponent - 1);
  } else if (d.Exponent <= 0) {
    text += "0" + settings.DecimalSeparator + std::string(-d.Exponent, '0') + digits;
  } else {
    text += DigitsPadded(digits, 0, d.Exponent);
    if (count > d.Exponent) text += settings.DecimalSeparator + digits.substr(d.Exponent);
  }
  return text;
}

// The integer digits with the thousands separator between groups of three, from the right.
std::string Grouped(const std::string& integer, const std::string& separator) {
  std::string text;
  const int count = static_cast<int>(integer.size());
  for (int i = 0; i < count; ++i) {
    // count - i is the number of digits still to come: for 12345 it is 3 at i = 2, which splits 12
    // from 345.
    if (i > 0 && (count - i) % 3 == 0) text += separator;
    text += integer[i];
  }
  return text;
}

}  // namespace

std::string FloatToStr(Extended value, const TFormatSettings& settings) {
  if (!IsFinite(value)) return NonFiniteText(value);
  return GeneralText(DecimalDigitsOf(value, kGeneralPrecision), kGeneralPrecision, settings);
}

std::string FloatToStrF(Extended value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings) {
  if (!IsFinite(value)) return NonFiniteText(value);
  precision = std::clamp(precision, 2, kMaxPrecision);
  digits = std::clamp(digits, 0, kMaxPrecision);

  const DecimalDigits eighteen = EighteenDigitsOf(value);
  if (format == ffGeneral) return GeneralText(RoundHalfUp(eighteen, precision), precision, settings);

  // The decimals wanted need exponent + digits significant digits, capped by the precision:
  // 28.4137 with 5 and 2 keeps min(5, 4) = 4, giving 2841.
  const DecimalDigits d = RoundHalfUp(eighteen, std::min(precision, eighteen.Exponent + digits));
  // Tested after rounding, which can add an integer digit: 999.6 at precision 3 becomes 1000 with
  // exponent 4 and leaves the fixed form.
  if (!d.IsZero() && d.Exponent > precision) {
    return GeneralText(RoundHalfUp(eighteen, precision), precision, settings);
  }

  const int e = d.IsZero() ? 0 : d.Exponent;
  std::string text = d.Negative && !d.IsZero() ? "-" : "";
  const std::string integer = e <= 0 ? "0" : DigitsPadded(d.Digits, 0, e);
  text += format == ffNumber ? Grouped(integer, settings.ThousandSeparator) : integer;
  if (digits > 0) {
    const int leadingZeros = e < 0 ? std::min(-e, digits) : 0;
    std::string fraction(leadingZeros, '0');
    // Without the size test substr would throw when the integer part reaches past the stored
    // digits, as for 1000 held as "1" with exponent 4.
    if (static_cast<int>(d.Digits.size()) > std::max(e, 0)) fraction += d.Digits.substr(std::max(e, 0));
    fraction.resize(digits, '0');
    text += settings.DecimalSeparator + fraction;
  }
  return text;
}

std::string IntToStr(long long value) { return std::to_string(value); }

}  // namespace physlabs
