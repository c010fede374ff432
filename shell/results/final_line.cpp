// SPDX-License-Identifier: GPL-3.0-or-later
#include "final_line.h"

#include <algorithm>
#include <cmath>

#include "decimal_text.h"

namespace physlabs::results {

FiguresRule FiguresRuleOf(const Conventions& conventions) {
  const std::string& rule = conventions.Choice("error_figures");
  if (rule == "one") return FiguresRule::One;
  if (rule == "two-if-first-is-1-or-2") return FiguresRule::TwoIfFirstIsOneOrTwo;
  return FiguresRule::TwoIfFirstIsOne;
}

RoundedResult Rounded(const Quantity& quantity, const Conventions& conventions,
                      const std::string& separator) {
  return RoundForReport(quantity.Value, quantity.Error, quantity.Relative, FiguresRuleOf(conventions),
                        separator);
}

std::string FinalLine(const Quantity& quantity, const RoundedResult& rounded,
                      const Conventions& conventions, const std::string& separator) {
  std::string confidence = conventions.Values("confidence").front();
  const auto point = confidence.find('.');
  if (point != std::string::npos) confidence.replace(point, 1, separator);
  // A quantity without a unit, such as a refractive index, takes no parentheses.
  const std::string interval = rounded.ValueText + " ± " + rounded.ErrorText;
  return quantity.Symbol + " = " + (quantity.Unit.empty() ? interval : "(" + interval + ") " + quantity.Unit) +
         ", ε = " + rounded.RelativeText + " %, P = " + confidence;
}

std::string StepNumber(double value, const std::string& separator) {
  return StepNumber(value, DecimalOf(value), separator);
}

std::string StepNumber(double value, const DecimalDigits& decimal, const std::string& separator) {
  if (!std::isfinite(value)) return std::isnan(value) ? "—" : value > 0 ? "∞" : "-∞";
  const DecimalDigits digits = RoundHalfUp(decimal, kStepFigures);
  if (digits.IsZero()) return "0";
  if (digits.Exponent > 15 || digits.Exponent < -5) {
    DecimalDigits mantissa = digits;
    mantissa.Exponent = 1;
    return FixedText(mantissa, std::min(0, LastDigitPlace(mantissa)), separator) + "E" +
           std::to_string(digits.Exponent - 1);
  }
  return FixedText(digits, std::min(0, LastDigitPlace(digits)), separator);
}

}  // namespace physlabs::results
