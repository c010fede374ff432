// SPDX-License-Identifier: GPL-3.0-or-later
// The key as a workbook (--format xlsx): the sheet named after the lab holds the csv key's
// columns, one row per identification; with the worked results, the sheet "conventions" holds
// the settings they were computed with.
#pragma once

#include <string>
#include <vector>

#include "checked_output.h"
#include "gradebook.h"
#include "key_forms.h"
#include "spreadsheet.h"

namespace physlabs::labkey {

class SpreadsheetKey {
 public:
  // `results` null: the tables alone.
  SpreadsheetKey(const LabTableDefinition& lab, const ResultsContext* results) : lab_(lab), results_(results) {}

  // The row of one identification; keeps no state, so rows are made on several threads.
  std::vector<SpreadsheetCell> Row(const std::string& input, const ClickOutcome& outcome) const;

  std::vector<SpreadsheetSheet> Sheets(std::vector<std::vector<SpreadsheetCell>> rows) const;

 private:
  const LabTableDefinition& lab_;
  const ResultsContext* results_;
};

// The settings of a key or a check, one row each: name, value, the others that check accepts,
// what it means.
SpreadsheetSheet ConventionsSheet(const results::Conventions& conventions);

// check's gradebook as a sheet named `name`: its csv's columns, the identifications as read.
SpreadsheetSheet GradebookSheet(const Gradebook& gradebook, const std::string& name, const std::string& separator);

// The workbook written to standard output, through a temporary file that is removed again (the
// library writes files). Throws Failure.
void WriteWorkbook(const std::vector<SpreadsheetSheet>& sheets, const TFormatSettings& format, KeyOutput& output);

}  // namespace physlabs::labkey
