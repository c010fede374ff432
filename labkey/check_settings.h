// SPDX-License-Identifier: GPL-3.0-or-later
// The settings of "labkey check" itself, read from the same conventions file as the key's:
// how strictly it grades, not how a result is worked out. Each takes one value.
#pragma once

#include <span>

#include "conventions.h"

namespace physlabs::labkey {

struct CheckSettings {
  bool EnforceRounding = true;   // check.rounding = enforce: an unrounded result is "not rounded"
  double Slip = 1;               // check.slip: units of the reported value's last digit
  double SlipPoints = 0.5;       // check.slip_points, for each result with the verdict "slip"
  double NotRoundedPoints = 0.5; // check.not_rounded_points
};

std::span<const results::SettingDefinition* const> CheckSettingDefinitions();

// The values of conventions that hold the check's settings.
CheckSettings CheckSettingsOf(const results::Conventions& conventions);

}  // namespace physlabs::labkey
