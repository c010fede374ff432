// SPDX-License-Identifier: GPL-3.0-or-later
// The worked results as a report sheet goes through them, step by step, in the key's text
// and printed forms.
#pragma once

#include <string>
#include <vector>

#include "conventions.h"
#include "lab_results.h"

namespace physlabs::results {

struct StepGroup {
  std::string Title;               // "h, мм"
  std::vector<std::string> Lines;  // "⟨h⟩ = 39,46 мм", "S = 0,11225 мм", ...
};

struct WorkedSteps {
  std::vector<std::string> Constants;  // "ρ = 8,9 г/см³"
  std::vector<StepGroup> Groups;       // the columns worked out, then each quantity
  std::vector<std::string> FinalLines; // "m = (420 ± 4) г, ε = 0,8 %, P = 0,95"
};

WorkedSteps StepsOf(const LabResults& results, const Conventions& conventions, const std::string& separator);

}  // namespace physlabs::results
