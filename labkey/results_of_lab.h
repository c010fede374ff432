// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "lab_results.h"
#include "lab_table_definition.h"

namespace physlabs::labkey {

// The working formula of the lab whose table (one of AllLabTables()) is `lab`.
const results::LabResultsDefinition& ResultsOf(const LabTableDefinition& lab);

// The settings of every lab, the common ones first, and those of the check: what a course's
// conventions file may set.
std::vector<const results::SettingDefinition*> AllSettings();
// What a conventions file for `lab` may set: the lab's settings, then the check's; AllSettings()
// where `lab` is null.
std::vector<const results::SettingDefinition*> ConventionsSettingsOf(const LabTableDefinition* lab);

}  // namespace physlabs::labkey
