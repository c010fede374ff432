// SPDX-License-Identifier: GPL-3.0-or-later
// The final line of a result as a report writes it: the error to one significant figure, or
// two where the course's rule keeps two, and the value rounded to the error's last digit.
#pragma once

#include <string>

#include "decimal_text.h"

namespace physlabs::results {

// How many significant figures the error keeps, by the first digit of the unrounded error.
enum class FiguresRule {
  One,                   // always one: 0,0151 -> 0,02
  TwoIfFirstIsOne,       // two after a leading 1: 0,0151 -> 0,015, 0,0249 -> 0,02
  TwoIfFirstIsOneOrTwo,  // two after a leading 1 or 2: 0,0249 -> 0,025
};

// Where the rounding carries the first digit up (1,97 -> 2,0; 0,0996 -> 0,1), how many figures
// the rounded error keeps.
enum class CarryRule {
  KeepFigures,  // as many as the first digit of the error as computed asks: 1,97 -> 2,0, 0,0996 -> 0,1
  Recount,      // as many as the rounded error's first digit asks: 1,97 -> 2, 0,0996 -> 0,10
};

// An error rounded by the rule, and the place of its last kept figure (a kept zero counts:
// 0,0101 -> 0,010 at 10^-3).
struct RoundedError {
  DecimalDigits Digits;
  int Place = 0;
};

struct RoundedResult {
  DecimalDigits Value, Error, Relative;  // rounded
  int Place = 0;                         // the power of ten of the error's last kept digit
  std::string ValueText, ErrorText;      // "40,12", "0,04"
  std::string RelativeText;              // the relative error in percent, by the same rule: "0,1"
};

// The error rounded by the rule. The figures are counted from the first digit of the error
// as computed, and a rounding that carries into the next power of ten keeps that many there
// (0,0096 -> 0,01); under Recount they are counted again from the rounded error's first digit
// (0,0196 -> 0,02 and 0,0096 -> 0,010 under TwoIfFirstIsOne).
RoundedError RoundError(const DecimalDigits& error, FiguresRule rule, CarryRule carry = CarryRule::KeepFigures);

// Value and error (absolute, > 0) and the relative error (a fraction) in report form.
RoundedResult RoundForReport(double value, double error, double relative, FiguresRule rule,
                             const std::string& separator, CarryRule carry = CarryRule::KeepFigures);
// The same from their DecimalOf: DecimalOf(value), DecimalOf(error) and
// DecimalOf(|relative| x 100), where those are at hand already.
RoundedResult RoundForReport(const DecimalDigits& value, const DecimalDigits& error,
                             const DecimalDigits& percent, FiguresRule rule, const std::string& separator,
                             CarryRule carry = CarryRule::KeepFigures);

}  // namespace physlabs::results
