// SPDX-License-Identifier: GPL-3.0-or-later
#include "final_line.h"

#include <algorithm>
#include <cmath>

#include "decimal_text.h"
#include "joined_text.h"

namespace physlabs::results {

// Turns a computed quantity into the final line of a report and writes the single numbers of the
// worked steps. The conventions' choices become rounding rules, Rounded applies them, and
// FinalLine sets the rounded texts between symbol, unit and confidence. FinalLine rounds nothing
// itself, so its RoundedResult must come from the same quantity and separator. An error_figures
// choice that matches neither tested text counts as TwoIfFirstIsOne.
FiguresRule FiguresRuleOf(const Conventions& conventions) {
  const std::string& rule = conventions.Choice("error_figures");
  if (rule == "one") return FiguresRule::One;
  if (rule == "two-if-first-is-1-or-2") return FiguresRule::TwoIfFirstIsOneOrTwo;
  return FiguresRule::TwoIfFirstIsOne;
}

CarryRule CarryRuleOf(const Conventions& conventions) {
  return conventions.Choice("error_carry") == "recount" ? CarryRule::Recount : CarryRule::KeepFigures;
}

RoundedResult Rounded(const Quantity& quantity, const Conventions& conventions,
                      const std::string& separator) {
  return RoundForReport(quantity.Value, quantity.Error, quantity.Relative, FiguresRuleOf(conventions),
                        separator, CarryRuleOf(conventions));
}

std::string FinalLine(const Quantity& quantity, const RoundedResult& rounded,
                      const Conventions& conventions, const std::string& separator) {
  // The confidence as the conventions write it, with the key's separator for the point.
  const std::string_view confidence = conventions.Values("confidence").front();
  // "0.95" is split into "0" and "95" around the separator. Without a point, substr(0, npos) takes
  // the whole text and the two later pieces stay empty.
  const auto point = confidence.find('.');
  const bool hasPoint = point != std::string_view::npos;
  // A quantity without a unit, such as a refractive index, takes no parentheses.
  const bool parentheses = !quantity.Unit.empty();
  return Joined({quantity.Symbol, " = ", parentheses ? "(" : "", rounded.ValueText, " ± ", rounded.ErrorText,
                 parentheses ? ") " : "", quantity.Unit, ", ε = ", rounded.RelativeText, " %, P = ",
                 confidence.substr(0, point), hasPoint ? std::string_view(separator) : "",
                 hasPoint ? confidence.substr(point + 1) : ""});
}

std::string StepNumber(double value, const std::string& separator) {
  return StepNumber(value, DecimalOf(value), separator);
}

std::string StepNumber(double value, const DecimalDigits& decimal, const std::string& separator) {
  // value serves only for this test and the digits come from decimal, so both must stand for the
  // same number.
  if (!std::isfinite(value)) return std::isnan(value) ? "—" : value > 0 ? "∞" : "-∞";
  const DecimalDigits digits = RoundHalfUp(decimal, kStepFigures);
  if (digits.IsZero()) return "0";
  // Digits are read as 0.ddd x 10^Exponent, so plain notation covers sizes from 1e-6 to just below
  // 1e15.
  if (digits.Exponent > 15 || digits.Exponent < -5) {
    DecimalDigits mantissa = digits;
    // Exponent 1 puts the point after the first digit, which is why the written power is one less:
    // 1.2345E-7 has Exponent -6.
    mantissa.Exponent = 1;
    return FixedText(mantissa, std::min(0, LastDigitPlace(mantissa)), separator) + "E" +
           std::to_string(digits.Exponent - 1);
  }
  // The place is capped at 0, so a whole number gets no decimals: 1234567 becomes 1234570.
  return FixedText(digits, std::min(0, LastDigitPlace(digits)), separator);
}

}  // namespace physlabs::results
