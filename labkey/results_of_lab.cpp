// SPDX-License-Identifier: GPL-3.0-or-later
#include "results_of_lab.h"

#include <stdexcept>

#include "all_lab_parts.h"
#include "check_settings.h"

namespace physlabs::labkey {

// Links a lab's table to its results and gathers the settings that a conventions file may set. The
// table is found by address, so `lab` must be the listed object itself; for any other,
// ConventionsSettingsOf passes on the logic_error of ResultsOf.
const results::LabResultsDefinition& ResultsOf(const LabTableDefinition& lab) {
  for (const LabParts& parts : AllLabParts()) {
    if (parts.Table == &lab) return *parts.Results;
  }
  throw std::logic_error("the lab " + lab.Name + " is not one of the list of labs");
}

std::vector<const results::SettingDefinition*> AllSettings() {
  std::vector<const results::SettingDefinition*> all(results::CommonSettings().begin(), results::CommonSettings().end());
  for (const LabParts& lab : AllLabParts()) {
    all.insert(all.end(), lab.Results->Settings.begin(), lab.Results->Settings.end());
  }
  all.insert(all.end(), CheckSettingDefinitions().begin(), CheckSettingDefinitions().end());
  return all;
}

std::vector<const results::SettingDefinition*> ConventionsSettingsOf(const LabTableDefinition* lab) {
  // Without a lab there is no table to look up, so the null case leaves before `lab` is
  // dereferenced below.
  if (lab == nullptr) return AllSettings();
  std::vector<const results::SettingDefinition*> settings = results::SettingsOf(ResultsOf(*lab));
  settings.insert(settings.end(), CheckSettingDefinitions().begin(), CheckSettingDefinitions().end());
  return settings;
}

}  // namespace physlabs::labkey
