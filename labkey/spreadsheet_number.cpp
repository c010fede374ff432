// SPDX-License-Identifier: GPL-3.0-or-later
// A key's text as the number a spreadsheet shows with the same digits.
#include <cfloat>
#include <cmath>

#include "decimal_text.h"
#include "spreadsheet.h"

namespace physlabs::labkey {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits at `at`, moved past them; how many.
std::size_t SkipDigits(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at - start;
}

// A spreadsheet's numbers: 15 significant digits, normal doubles below 1E308.
constexpr std::size_t kSpreadsheetDigits = 15;
constexpr double kLargestNumber = 1e308;

}  // namespace

std::optional<SpreadsheetNumber> SpreadsheetNumberOf(const std::string& text, const TFormatSettings& format) {
  // "[-]digits[(thousands)ddd...][(decimal)digits][E[-]digits]", as the tables write numbers.
  const std::string_view t = text;
  std::string plain;  // the same number with "." and no grouping, for the reader
  std::string numberFormat;
  std::size_t at = 0;
  if (t.starts_with('-')) {
    plain += '-';
    ++at;
  }
  std::size_t start = at;
  if (SkipDigits(t, at) == 0) return std::nullopt;
  plain += t.substr(start, at - start);
  const std::string_view thousands = format.ThousandSeparator;
  bool grouped = false;
  if (!thousands.empty() && at - start <= 3) {
    while (t.substr(at).starts_with(thousands)) {
      std::size_t group = at + thousands.size();
      start = group;
      if (SkipDigits(t, group) != 3) return std::nullopt;
      plain += t.substr(start, 3);
      at = group;
      grouped = true;
    }
  }
  numberFormat = grouped ? "#,##0" : "0";
  const std::string_view decimal = format.DecimalSeparator;
  if (!decimal.empty() && t.substr(at).starts_with(decimal)) {
    std::size_t digits = at + decimal.size();
    start = digits;
    const std::size_t count = SkipDigits(t, digits);
    if (count == 0) return std::nullopt;
    plain += '.';
    plain += t.substr(start, count);
    numberFormat += '.' + std::string(count, '0');
    at = digits;
  }
  if (at < t.size() && t[at] == 'E') {
    plain += 'E';
    ++at;
    if (at < t.size() && t[at] == '-') {
      plain += '-';
      ++at;
    }
    start = at;
    if (SkipDigits(t, at) == 0) return std::nullopt;
    plain += t.substr(start, at - start);
    numberFormat += "E-0";  // the exponent's sign only when negative, its digits as many as needed
  }
  if (at != t.size()) return std::nullopt;

  std::size_t significant = 0;
  bool leading = true;
  for (const char c : plain.substr(0, plain.find('E'))) {
    if (!IsDigit(c) || (leading && c == '0')) continue;
    leading = false;
    ++significant;
  }
  if (significant > kSpreadsheetDigits) return std::nullopt;
  const auto reading = results::ReadDecimal(plain);
  if (!reading) return std::nullopt;
  const double value = reading->Value;
  if (value == 0) {
    if (plain.starts_with('-')) return std::nullopt;  // a spreadsheet shows no minus before zero
  } else if (!(std::fabs(value) >= DBL_MIN && std::fabs(value) < kLargestNumber)) {
    return std::nullopt;
  }
  return SpreadsheetNumber{value, numberFormat};
}

}  // namespace physlabs::labkey
