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

// As to_chars writes the shortest form: the fewest digits that read back, then the fixed or
// the scientific text, whichever is shorter (the fixed one on a tie).
NumberText ShortestText(double value) {
  int decimals = 0;
  while (decimals < 16 && ReadPlainNumber(Printed("%.*e", decimals, value)) != value) ++decimals;
  const std::string scientific = Printed("%.*e", decimals, value);  // "-d.ddde+XX"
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
    fixed = digits + std::string(exponent + 1 - digits.size(), '0');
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
