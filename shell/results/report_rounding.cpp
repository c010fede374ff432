// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_rounding.h"

#include <cmath>

namespace physlabs::results {
namespace {

// Rounds a result for the report: the error decides how many figures stay, and its last kept place
// decides where the value is cut. RoundForReport sends the absolute and the percent error through
// RoundError separately, so each gets its own count of figures. The place travels beside the
// digits because a kept zero, as in 0,010, has to be written out.
int FiguresFor(char firstDigit, FiguresRule rule) {
  switch (rule) {
    case FiguresRule::One: return 1;
    case FiguresRule::TwoIfFirstIsOne: return firstDigit == '1' ? 2 : 1;
    case FiguresRule::TwoIfFirstIsOneOrTwo: return firstDigit == '1' || firstDigit == '2' ? 2 : 1;
  }
  return 1;
}

}  // namespace

RoundedError RoundError(const DecimalDigits& error, FiguresRule rule, CarryRule carry) {
  // Figures are counted from a first nonzero digit, which zero lacks. Place 0 makes the value
  // beside it a whole number.
  if (error.IsZero()) return {error, 0};
  const int figures = FiguresFor(error.Digits.front(), rule);
  RoundedError rounded{RoundHalfUp(error, figures), 0};
  // A carry into the next power of ten (0,0096 -> 0,01) moves the figures up with it.
  rounded.Place = rounded.Digits.Exponent - figures;
  if (carry == CarryRule::Recount) {
    const int recounted = FiguresFor(rounded.Digits.Digits.front(), rule);
    if (recounted < figures) {
      // One figure raises a leading 1 or 2 to at most 3, so no new power of ten is reached and
      // error.Exponent still holds.
      rounded = {RoundHalfUp(error, recounted), error.Exponent - recounted};  // 0,0196 -> 0,020 -> 0,02
    } else if (recounted > figures) {
      // Only the place moves, as a carry leaves a 1 followed by zeros: 0.0996 becomes 0.1 with
      // Exponent 0, place -2, written 0,10.
      rounded.Place = rounded.Digits.Exponent - recounted;  // 0,0096 -> 0,01 -> 0,010: a kept zero
    }
  }
  return rounded;
}

RoundedResult RoundForReport(double value, double error, double relative, FiguresRule rule,
                             const std::string& separator, CarryRule carry) {
  // The product is made in doubles, and DecimalOf cuts its noise: 0.07 * 100 gives
  // 7.000000000000001, read as 7.
  return RoundForReport(DecimalOf(value), DecimalOf(error), DecimalOf(std::fabs(relative) * 100), rule, separator,
                        carry);
}

RoundedResult RoundForReport(const DecimalDigits& value, const DecimalDigits& error,
                             const DecimalDigits& percent, FiguresRule rule, const std::string& separator,
                             CarryRule carry) {
  RoundedResult result;
  // The error goes first because its place rounds the value: 40.1234 with error 0.038 gives place
  // -2, so 40,12 and 0,04.
  const RoundedError absolute = RoundError(error, rule, carry);
  result.Error = absolute.Digits;
  result.Place = absolute.Place;
  result.ErrorText = FixedText(result.Error, result.Place, separator);
  result.Value = RoundToPlace(value, result.Place);
  result.ValueText = FixedText(result.Value, result.Place, separator);
  const RoundedError relative = RoundError(percent, rule, carry);
  result.Relative = relative.Digits;
  result.RelativeText = FixedText(relative.Digits, relative.Place, separator);
  return result;
}

}  // namespace physlabs::results
