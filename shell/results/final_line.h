// SPDX-License-Identifier: GPL-3.0-or-later
// A result's final line as a report writes it: "m = (40,12 ± 0,04) г, ε = 0,1 %, P = 0,95".
#pragma once

#include <string>

#include "conventions.h"
#include "report_rounding.h"
#include "statistics.h"

namespace physlabs::results {

FiguresRule FiguresRuleOf(const Conventions& conventions);
CarryRule CarryRuleOf(const Conventions& conventions);

RoundedResult Rounded(const Quantity& quantity, const Conventions& conventions,
                      const std::string& separator);

std::string FinalLine(const Quantity& quantity, const RoundedResult& rounded,
                      const Conventions& conventions, const std::string& separator);

// A number of the worked steps, to six significant figures (the json key has them all), no
// exponent for ordinary sizes, the key's separator: 39,38, 0,0576888, 1,2345E-7.
inline constexpr int kStepFigures = 6;
std::string StepNumber(double value, const std::string& separator);
// The same from the value's DecimalOf, where that is at hand already.
std::string StepNumber(double value, const DecimalDigits& decimal, const std::string& separator);

}  // namespace physlabs::results
