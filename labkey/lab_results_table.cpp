// SPDX-License-Identifier: GPL-3.0-or-later
#include "lab_results_table.h"

#include <stdexcept>

#include "all_lab_parts.h"
#include "check_settings.h"

namespace physlabs::labkey {

// Matches a lab to its results by the address of its table, so an equal copy of a listed table
// still ends in the logic_error, and gathers pointers to the settings of all labs.
const results::LabResultsDefinition& ResultsOf(const LabTableDefinition& lab) {
  for (const LabParts& parts : AllLabParts()) {
    if (parts.Table == &lab) return *parts.Results;
  }
  throw std::logic_error("the lab " + lab.Name + " is not one of the list of labs");
}

std::vector<const results::SettingDefinition*> AllSettings() {
  std::vector<const results::SettingDefinition*> all(results::CommonSettings().begin(), results::CommonSettings().end());
  for (const LabParts& lab : AllLabParts()) {
    // No duplicates are dropped here: a setting listed by two labs stands in the result twice.
    all.insert(all.end(), lab.Results->Settings.begin(), lab.Results->Settings.end());
  }
  all.insert(all.end(), CheckSettingDefinitions().begin(), CheckSettingDefinitions().end());
  return all;
}

}  // namespace physlabs::labkey
