// SPDX-License-Identifier: GPL-3.0-or-later
#include "worked_steps.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "decimal_text.h"
#include "final_line.h"
#include "joined_text.h"

namespace physlabs::results {
namespace {

// Turns finished lab results into the text lines of a report sheet; it formats stored numbers and
// joins them with formulas, and recomputes no mean, error or fit. StepsOf walks the constants, the
// worked columns and the quantities in their given order and fills the three lists of WorkedSteps.
// A quantity's digits are converted once and shared by its step lines and its final line. List
// joins the values of one row with semicolons, so that a decimal comma passed as the separator
// stays distinct from the break between values.
std::string List(const std::vector<double>& values, const std::string& separator) {
  std::string text;
  for (const double value : values) {
    if (!text.empty()) text += "; ";
    text += StepNumber(value, separator);
  }
  return text;
}

}  // namespace

WorkedSteps StepsOf(const LabResults& results, const Conventions& conventions, const std::string& separator) {
  WorkedSteps steps;
  // An upper bound: columns without a formula are skipped below, while every quantity adds one
  // group.
  steps.Groups.reserve(results.Columns.size() + results.Quantities.size());
  for (const Constant& c : results.Constants) {
    steps.Constants.push_back(
        Joined({c.Symbol, " = ", StepNumber(c.Value, separator), c.Unit.empty() ? "" : " ", c.Unit}));
  }
  for (const Series& s : results.Columns) {
    if (s.Formula.empty()) continue;  // a row of the table, shown there
    steps.Groups.push_back({Joined({s.Symbol, s.Unit.empty() ? "" : ", ", s.Unit}),
                            {s.Formula, Joined({s.Symbol, "_i = ", List(s.Values, separator)})}});
  }
  // Every choice other than "two-thirds" gets the plain quadrature text. The view points at a
  // string literal, so it stays valid through the loop.
  const std::string_view joined = conventions.Choice("error_combination") == "two-thirds" ? "√((t·S)² + (2/3·θ)²)"
                                                                                          : "√((t·S)² + θ²)";
  const std::string t = StepNumber(conventions.Number("student_t"), separator);
  const FiguresRule figures = FiguresRuleOf(conventions);
  const CarryRule carry = CarryRuleOf(conventions);
  for (const Quantity& q : results.Quantities) {
    StepGroup group{Joined({q.Symbol, q.Unit.empty() ? "" : ", ", q.Unit, q.Reported ? "" : " (для сравнения)"}), {}};
    // Nine is the longest case, in the branch with column values: formula, x_i, mean, S, t·S, θ_i,
    // θ, Δ and ε.
    group.Lines.reserve(9);
    auto line = [&group](std::initializer_list<std::string_view> pieces) { group.Lines.push_back(Joined(pieces)); };
    // Each number converted to decimal once: the steps and the final line come from the same digits.
    const DecimalDigits value = DecimalOf(q.Value), error = DecimalOf(q.Error), percent = DecimalOf(q.Relative * 100);
    const std::string valueText = StepNumber(q.Value, value, separator);
    const std::string errorText = StepNumber(q.Error, error, separator);
    const std::string percentText = StepNumber(q.Relative * 100, percent, separator);
    const std::string_view unitGap = q.Unit.empty() ? "" : " ";
    if (!q.Formula.empty()) group.Lines.push_back(q.Formula);
    // Without a ThetaFormula this reads "θ = 0,05 мм"; with one, the formula and a second equals
    // sign stand before the number. Only the branches that show an instrument error use it.
    const std::string theta = Joined({"θ = ", q.ThetaFormula, q.ThetaFormula.empty() ? "" : " = ",
                                      StepNumber(q.Theta, separator), unitGap, q.Unit});
    if (!q.Values.empty()) {
      const std::string s = StepNumber(q.S, separator);
      // A direct row's values are table cells already, so only values worked out by column are
      // listed.
      if (!q.Direct) line({q.Symbol, "_i = ", List(q.Values, separator)});
      line({"⟨", q.Symbol, "⟩ = Σx_i / n = ", valueText, unitGap, q.Unit});
      line({"S = √(Σ(x_i − ⟨x⟩)² / (n(n − 1))) = ", s, unitGap, q.Unit});
      line({"t·S = ", t, " · ", s, " = ", StepNumber(q.Random, separator), unitGap, q.Unit});
      if (!q.ThetaValues.empty()) {
        line({"θ_i = ", q.ThetaValuesFormula, " = ", List(q.ThetaValues, separator), unitGap, q.Unit});
      }
      group.Lines.push_back(theta);
      line({"Δ", q.Symbol, " = ", joined, " = ", errorText, unitGap, q.Unit});
      line({"ε = Δ", q.Symbol, " / ⟨", q.Symbol, "⟩ = ", percentText, " %"});
    } else if (!std::isnan(q.S)) {  // a fitted slope: its scatter, and the instruments' part where the course adds it
      const std::string s = StepNumber(q.S, separator);
      line({q.Symbol, " = ", valueText, unitGap, q.Unit});
      line({"S = ", s, unitGap, q.Unit});
      // Without an instrument error the total is shown as t·S alone, and no θ line is written.
      if (std::isnan(q.Theta)) {
        line({"Δ", q.Symbol, " = t·S = ", t, " · ", s, " = ", errorText, unitGap, q.Unit});
      } else {
        line({"t·S = ", t, " · ", s, " = ", StepNumber(q.Random, separator), unitGap, q.Unit});
        group.Lines.push_back(theta);
        line({"Δ", q.Symbol, " = ", joined, " = ", errorText, unitGap, q.Unit});
      }
      line({"ε = Δ", q.Symbol, " / ", q.Symbol, " = ", percentText, " %"});
    } else {  // computed from other results: its relative error first
      line({q.Symbol, " = ", valueText, unitGap, q.Unit});
      line({"ε = ", percentText, " %"});
      // For example, a value of 420 with ε = 0,8 % gives Δ = 420 · 0,008 = 3,36.
      line({"Δ", q.Symbol, " = ε·", q.Symbol, " = ", errorText, unitGap, q.Unit});
    }
    // The line lambda still refers to group, so it must not be called after this move.
    steps.Groups.push_back(std::move(group));
    if (q.Reported) {
      // |relative| x 100 is relative x 100 itself unless the sign bit is set.
      const DecimalDigits absolutePercent = std::signbit(q.Relative) ? DecimalOf(std::fabs(q.Relative) * 100) : percent;
      // Rounding starts from the unrounded decimals made above, not from the printed step texts.
      // Quantities kept for comparison have a group but no final line.
      steps.FinalLines.push_back(
          FinalLine(q, RoundForReport(value, error, absolutePercent, figures, separator, carry), conventions, separator));
    }
  }
  return steps;
}

}  // namespace physlabs::results
