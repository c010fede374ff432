// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as a student copies them from the table or writes them in a report: decimal texts
// with a comma or a point, read as the decimals they show, not as the program's doubles.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "decimal_digits.h"

namespace physlabs::results {

struct DecimalReading {
  double Value = 0;   // the nearest double to the decimal that the text shows
  int LastPlace = 0;  // the power of ten of its last written digit: "40,12" -> -2, "1,2E3" -> 2
  int LastNonzeroPlace = 0;  // that of its last digit other than 0: "60" -> 1; LastPlace for zero
};

// "[+|-]digits[(,|.)digits][(E|e)[+|-]digits]", blanks around it allowed; nullopt for
// anything else ("INF", "", "1 000", "1,2,3").
std::optional<DecimalReading> ReadDecimal(std::string_view text);

// A computed value as 15 significant decimal digits, the double's own noise cut off, so that
// the report's rounding works on the decimal that the arithmetic meant (0.015, not
// 0.01499999999999999944...).
DecimalDigits DecimalOf(double value);

// The nearest double to a decimal.
double ValueOf(const DecimalDigits& value);

// Rounds half away from zero at the digit of 10^place: (39.385, -2) -> 39.39, (0.0096, -2) -> 0.01.
DecimalDigits RoundToPlace(const DecimalDigits& value, int place);

// The place of a number's last significant digit: 0,015 -> -3; meaningless for zero.
inline int LastDigitPlace(const DecimalDigits& value) {
  return value.Exponent - static_cast<int>(value.Digits.size());
}

// Written with the digits down to 10^place (place <= 0 gives -place decimals, a place above 0
// writes zeros in the units), `separator` before the decimals: (39.39, -2, ",") -> "39,39",
// (0.02, -3) -> "0,020", zero -> "0,00".
std::string FixedText(const DecimalDigits& value, int place, const std::string& separator);

}  // namespace physlabs::results
