// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_rounding.h"

#include <cmath>

namespace physlabs::results {
namespace {

int FiguresFor(char firstDigit, FiguresRule rule) {
  switch (rule) {
    case FiguresRule::One: return 1;
    case FiguresRule::TwoIfFirstIsOne: return firstDigit == '1' ? 2 : 1;
    case FiguresRule::TwoIfFirstIsOneOrTwo: return firstDigit == '1' || firstDigit == '2' ? 2 : 1;
  }
  return 1;
}

}  // namespace

RoundedError RoundError(const DecimalDigits& error, FiguresRule rule) {
  if (error.IsZero()) return {error, 0};
  const int figures = FiguresFor(error.Digits.front(), rule);
  RoundedError rounded{RoundHalfUp(error, figures), error.Exponent - figures};
  if (rounded.Digits.Exponent != error.Exponent) {
    rounded.Place = rounded.Digits.Exponent - 1;  // 0,0096 -> 0,01: a single 1 one place up
  } else if (figures == 2 && FiguresFor(rounded.Digits.Digits.front(), rule) == 1) {
    rounded = {RoundHalfUp(error, 1), error.Exponent - 1};  // 0,0196 -> 0,020 -> 0,02
  }
  return rounded;
}

RoundedResult RoundForReport(double value, double error, double relative, FiguresRule rule,
                             const std::string& separator) {
  return RoundForReport(DecimalOf(value), DecimalOf(error), DecimalOf(std::fabs(relative) * 100), rule, separator);
}

RoundedResult RoundForReport(const DecimalDigits& value, const DecimalDigits& error,
                             const DecimalDigits& percent, FiguresRule rule, const std::string& separator) {
  RoundedResult result;
  const RoundedError absolute = RoundError(error, rule);
  result.Error = absolute.Digits;
  result.Place = absolute.Place;
  result.ErrorText = FixedText(result.Error, result.Place, separator);
  result.Value = RoundToPlace(value, result.Place);
  result.ValueText = FixedText(result.Value, result.Place, separator);
  const RoundedError relative = RoundError(percent, rule);
  result.Relative = relative.Digits;
  result.RelativeText = FixedText(relative.Digits, relative.Place, separator);
  return result;
}

}  // namespace physlabs::results
