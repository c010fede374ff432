// SPDX-License-Identifier: GPL-3.0-or-later
#include "worked_steps.h"

#include <cmath>

#include "final_line.h"

namespace physlabs::results {
namespace {

std::string WithUnit(const std::string& number, const std::string& unit) {
  return unit.empty() ? number : number + " " + unit;
}

std::string List(const std::vector<double>& values, const std::string& separator) {
  std::string text;
  for (const double value : values) text += (text.empty() ? "" : "; ") + StepNumber(value, separator);
  return text;
}

}  // namespace

WorkedSteps StepsOf(const LabResults& results, const Conventions& conventions, const std::string& separator) {
  WorkedSteps steps;
  for (const Constant& c : results.Constants) {
    steps.Constants.push_back(c.Symbol + " = " + WithUnit(StepNumber(c.Value, separator), c.Unit));
  }
  for (const Series& s : results.Columns) {
    if (s.Formula.empty()) continue;  // a row of the table, shown there
    steps.Groups.push_back({s.Symbol + (s.Unit.empty() ? "" : ", " + s.Unit),
                            {s.Formula, s.Symbol + "_i = " + List(s.Values, separator)}});
  }
  const std::string joined = conventions.Choice("error_combination") == "two-thirds" ? "√((t·S)² + (2/3·θ)²)"
                                                                                     : "√((t·S)² + θ²)";
  for (const Quantity& q : results.Quantities) {
    StepGroup group{q.Symbol + (q.Unit.empty() ? "" : ", " + q.Unit) + (q.Reported ? "" : " (для сравнения)"), {}};
    auto number = [&](double value) { return WithUnit(StepNumber(value, separator), q.Unit); };
    if (!q.Formula.empty()) group.Lines.push_back(q.Formula);
    if (!q.Values.empty()) {
      if (!q.Direct) group.Lines.push_back(q.Symbol + "_i = " + List(q.Values, separator));
      group.Lines.push_back("⟨" + q.Symbol + "⟩ = " + number(q.Value));
      group.Lines.push_back("S = √(Σ(x_i − ⟨x⟩)² / (n(n − 1))) = " + number(q.S));
      group.Lines.push_back("t·S = " + StepNumber(conventions.Number("student_t"), separator) + " · " +
                            StepNumber(q.S, separator) + " = " + number(q.Random));
      group.Lines.push_back("θ = " + number(q.Theta));
      group.Lines.push_back("Δ" + q.Symbol + " = " + joined + " = " + number(q.Error));
    } else if (!std::isnan(q.S)) {  // a fitted slope: its scatter alone
      group.Lines.push_back(q.Symbol + " = " + number(q.Value));
      group.Lines.push_back("S = " + number(q.S));
      group.Lines.push_back("Δ" + q.Symbol + " = t·S = " + number(q.Error));
    } else {  // computed from other results: its relative error first
      group.Lines.push_back(q.Symbol + " = " + number(q.Value));
      group.Lines.push_back("ε = " + StepNumber(q.Relative * 100, separator) + " %");
      group.Lines.push_back("Δ" + q.Symbol + " = ε·" + q.Symbol + " = " + number(q.Error));
    }
    if (!q.Values.empty() || !std::isnan(q.S)) group.Lines.push_back("ε = " + StepNumber(q.Relative * 100, separator) + " %");
    steps.Groups.push_back(std::move(group));
    if (q.Reported) steps.FinalLines.push_back(FinalLine(q, Rounded(q, conventions, separator), conventions, separator));
  }
  return steps;
}

}  // namespace physlabs::results
