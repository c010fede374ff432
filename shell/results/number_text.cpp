// SPDX-License-Identifier: GPL-3.0-or-later
#include "number_text.h"

#include <charconv>
#include <version>

#if !(defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L)
#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#define PHYSLABS_NUMBER_TEXT_BY_C_LIBRARY 1
#endif

namespace physlabs::results {

#if PHYSLABS_NUMBER_TEXT_BY_C_LIBRARY
namespace {

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// printf follows the process's locale; its point is put back.
std::string Printed(const char* format, int precision, double value) {
  char text[48];
  std::snprintf(text, sizeof text, format, precision, value);
  std::string out = text;
  std::replace(out.begin(), out.end(), ',', '.');
  return out;
}

NumberText AsNumberText(const std::string& text) {
  NumberText out;
  out.Size = text.copy(out.Text, sizeof out.Text);
  return out;
}

}  // namespace

std::optional<double> ReadPlainNumber(std::string_view text) {
  const std::string copy(text);
  char* end = nullptr;
  const double value = strtod_l(copy.c_str(), &end, CLocale());
  if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

NumberText ScientificText(double value, int decimals) { return AsNumberText(Printed("%.*e", decimals, value)); }

// The digits of "d.ddde+XX" one unit of the last digit further from zero ("9.99e+05" gives
// "1.00e+06"), as the same kind of text.
std::string OneUnitUp(const std::string& scientific) {
  std::string out = scientific;
  const std::size_t e = out.find('e');
  std::size_t i = e;
  while (i-- > 0) {
    if (out[i] == '.' || out[i] == '-') continue;
    if (out[i] != '9') {
      ++out[i];
      return out;
    }
    out[i] = '0';
  }
  // Every digit carried: 9.99e+05 became 0.00e+05, which is 1.00e+06.
  const std::size_t first = out.front() == '-' ? 1 : 0;
  out[first] = '1';
  const int exponent = std::atoi(out.c_str() + e + 1) + 1;
  char tail[8];
  std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  return out.substr(0, e) + tail;
}

// As to_chars writes the shortest form: the fewest digits that read back, then the fixed or
// the scientific text, whichever is shorter (the fixed one on a tie).
NumberText ShortestText(double value) {
  // The nearest text of each length first; at a power of two the doubles below lie twice as
  // close as those above, so that a text one unit further from zero may read back where the
  // nearest does not (2^172 is 5.986310706507379e+51, whose nearest 16 digits end in 8).
  std::string scientific;  // "-d.ddde+XX"
  for (int decimals = 0;; ++decimals) {
    scientific = Printed("%.*e", decimals, value);
    if (decimals == 16 || ReadPlainNumber(scientific) == value) break;
    const std::string up = OneUnitUp(scientific);
    if (ReadPlainNumber(up) == value) {
      scientific = up;
      break;
    }
  }
  const bool negative = scientific.front() == '-';
  const std::size_t e = scientific.find('e');
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
    if (scientific[i] != '.') digits += scientific[i];
  }
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  std::string fixed;
  if (exponent < 0) {
    fixed = "0." + std::string(-exponent - 1, '0') + digits;
  } else if (static_cast<int>(digits.size()) <= exponent + 1) {
    // A whole number: the fixed text is its exact digits, as printf's "%.0f" writes them.
    fixed = Printed("%.*f", 0, negative ? -value : value);
  } else {
    fixed = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
  }
  if (negative) fixed = "-" + fixed;
  return AsNumberText(fixed.size() <= scientific.size() ? fixed : scientific);
}

#else

std::optional<double> ReadPlainNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

NumberText ScientificText(double value, int decimals) {
  NumberText out;
  const auto end = std::to_chars(out.Text, out.Text + sizeof out.Text, value, std::chars_format::scientific, decimals).ptr;
  out.Size = static_cast<std::size_t>(end - out.Text);
  return out;
}

NumberText ShortestText(double value) {
  NumberText out;
  out.Size = static_cast<std::size_t>(std::to_chars(out.Text, out.Text + sizeof out.Text, value).ptr - out.Text);
  return out;
}

#endif

}  // namespace physlabs::results
