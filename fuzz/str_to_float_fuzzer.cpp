// SPDX-License-Identifier: GPL-3.0-or-later
// StrToFloat on arbitrary bytes, under the decimal comma and the decimal point. Every text
// either gives a value or raises EConvertError with the exact message; which one, and the
// value, are checked against a recogniser of the syntax written here from its rules and
// MPFR's correctly rounded reading of the same decimal number in the extended format.
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "exceptions.h"
#include "str_to_float.h"

namespace {

using physlabs::Extended;
using physlabs::TFormatSettings;

[[noreturn]] void Fail(const char* what, std::string_view text, const std::string& separator) {
  std::fprintf(stderr, "%s: separator '%s', text of %zu bytes '%.*s'\n", what, separator.c_str(),
               text.size(), static_cast<int>(text.size()), text.data());
  std::abort();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A text that the syntax accepts, as a decimal number: [-]Digits x 10^Scale.
struct Decimal {
  bool Negative = false;
  std::string Digits;
  long long Scale = 0;
};

// The syntax, rule by rule:
//   blanks* [+|-] digits* [separator digits*] [(E|e) [+|-] digits*] blanks*
// with a digit or the separator before the exponent; the exponent's digits are read until one
// brings it to 500 or more, so a run of exponent digits is whole only if the run without its
// last digit is below 500.
std::optional<Decimal> Recognise(std::string_view text, std::string_view separator) {
  std::size_t at = 0;
  const auto run = [&](auto predicate) {
    const std::size_t from = at;
    while (at < text.size() && predicate(text[at])) ++at;
    return text.substr(from, at - from);
  };
  const auto isBlank = [](char c) { return c == ' '; };
  const auto isSign = [](char c) { return c == '+' || c == '-'; };

  Decimal decimal;
  run(isBlank);
  if (at < text.size() && isSign(text[at])) decimal.Negative = text[at++] == '-';
  decimal.Digits = std::string(run(IsDigit));
  bool separatorRead = false;
  if (text.substr(at).starts_with(separator)) {
    separatorRead = true;
    at += separator.size();
    const std::string_view fraction = run(IsDigit);
    decimal.Digits += fraction;
    decimal.Scale = -static_cast<long long>(fraction.size());
  }
  if (decimal.Digits.empty() && !separatorRead) return std::nullopt;

  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    ++at;
    bool negative = false;
    if (at < text.size() && isSign(text[at])) negative = text[at++] == '-';
    const std::string_view digits = run(IsDigit);
    long long withoutLast = 0;
    for (std::size_t i = 0; i + 1 < digits.size() && withoutLast < 500; ++i) {
      withoutLast = withoutLast * 10 + (digits[i] - '0');
    }
    if (withoutLast >= 500) return std::nullopt;
    const long long exponent = digits.empty() ? 0 : withoutLast * 10 + (digits.back() - '0');
    decimal.Scale += negative ? -exponent : exponent;
  }
  run(isBlank);
  if (at != text.size()) return std::nullopt;
  if (decimal.Digits.empty()) decimal.Digits = "0";
  return decimal;
}

// The decimal number rounded once to the x87 extended format (64-bit significand, subnormals
// down to 2^-16445); nothing when it lies beyond the largest finite value.
std::optional<Extended> ReferenceValue(const Decimal& decimal) {
  const std::string text = (decimal.Negative ? "-" : "") + decimal.Digits + "e" +
                           std::to_string(decimal.Scale);
  mpfr_set_emin(-16444);  // MPFR's 0.5 x 2^e: the smallest subnormal 2^-16445
  mpfr_set_emax(16384);
  mpfr_t x;
  mpfr_init2(x, 64);
  // mpfr_strtofr, not mpfr_set_str: only it returns the rounding direction that the
  // subnormal rounding needs.
  const int ternary = mpfr_strtofr(x, text.c_str(), nullptr, 10, MPFR_RNDN);
  mpfr_subnormalize(x, ternary, MPFR_RNDN);
  std::optional<Extended> value;
  if (!mpfr_inf_p(x)) value = mpfr_get_ld(x, MPFR_RNDN);  // exact: x is already in the format
  mpfr_clear(x);
  mpfr_set_emin(mpfr_get_emin_min());
  mpfr_set_emax(mpfr_get_emax_max());
  return value;
}

bool SameValue(Extended a, Extended b) { return a == b && std::signbit(a) == std::signbit(b); }

void Check(std::string_view text, const TFormatSettings& settings) {
  const std::string& separator = settings.DecimalSeparator;
  const std::optional<Decimal> decimal = Recognise(text, separator);
  const std::optional<Extended> expected = decimal ? ReferenceValue(*decimal) : std::nullopt;

  std::optional<Extended> value;
  try {
    value = physlabs::StrToFloat(text, settings);
  } catch (const physlabs::EConvertError& e) {
    if (e.Message() != physlabs::NotAFloatMessage(text)) {
      Fail("the message is not the conversion failure's", text, separator);
    }
  } catch (...) {
    Fail("a failure other than EConvertError", text, separator);
  }

  if (value.has_value() != expected.has_value()) {
    Fail(value ? "accepted a text that must be rejected" : "rejected a valid text", text, separator);
  }
  if (!value) return;
  if (!SameValue(*value, *expected)) Fail("not the correctly rounded value", text, separator);

  // 21 significant digits identify every extended value: its own text reads back exactly.
  char printed[64];
  std::snprintf(printed, sizeof printed, "%.20Le", *value);
  std::string again(printed);
  if (const auto point = again.find('.'); point != std::string::npos) again.replace(point, 1, separator);
  try {
    if (!SameValue(physlabs::StrToFloat(again, settings), *value)) {
      Fail("the 21-digit text of the value does not read back to it", text, separator);
    }
  } catch (...) {
    Fail("the 21-digit text of the value is rejected", text, separator);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(text, TFormatSettings::Russian());
  Check(text, TFormatSettings::English());
  return 0;
}
