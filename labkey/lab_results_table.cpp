// SPDX-License-Identifier: GPL-3.0-or-later
#include "lab_results_table.h"

#include <stdexcept>

#include "all_lab_results.h"
#include "check_settings.h"

namespace physlabs::labkey {

const results::LabResultsDefinition& ResultsOf(const LabTableDefinition& lab) {
  for (const results::LabResultsDefinition* results : AllLabResults()) {
    if (results->LabName == lab.Name) return *results;
  }
  throw std::logic_error("no worked results for the lab " + lab.Name);
}

std::vector<const results::SettingDefinition*> AllSettings() {
  std::vector<const results::SettingDefinition*> all(results::CommonSettings().begin(), results::CommonSettings().end());
  for (const results::LabResultsDefinition* lab : AllLabResults()) {
    all.insert(all.end(), lab->Settings.begin(), lab->Settings.end());
  }
  all.insert(all.end(), CheckSettingDefinitions().begin(), CheckSettingDefinitions().end());
  return all;
}

}  // namespace physlabs::labkey
