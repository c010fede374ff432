// SPDX-License-Identifier: GPL-3.0-or-later
#include "lab_results.h"

#include <cmath>

#include "decimal_text.h"

namespace physlabs::results {

// Runs a lab's formula on a table and checks what comes out. RowNumbers reads a row's cells,
// FromRow makes a measured quantity of them, and WorkedResults calls the lab's Work, turning an
// unreadable cell or an unusable result into a Problem text. The assertion ties the count of
// readings behind Student's coefficient to the table's columns; if they differed, the coefficient
// would have the wrong degrees of freedom.
static_assert(kReadings == TLabTable::kMeasurements);

// The pointer leads into Quantities, so it holds only until that vector changes; null means no
// such key.
const Quantity* LabResults::Find(const std::string& key) const {
  for (const Quantity& q : Quantities) {
    if (q.Key == key) return &q;
  }
  return nullptr;
}

const Series* LabResults::FindSeries(const std::string& key) const {
  for (const Series& s : Columns) {
    if (s.Key == key) return &s;
  }
  return nullptr;
}

std::vector<double> RowNumbers(const TLabTable& table, int row) {
  std::vector<double> values;
  values.reserve(TLabTable::kMeasurements);
  // Measurements start at column 1; column 0 is not read here.
  for (int column = 1; column <= TLabTable::kMeasurements; ++column) {
    const std::string& cell = table.Cells[column][row];
    const auto reading = ReadDecimal(cell);  // blanks before the number are the cell's alignment
    // The first bad cell ends the reading, and WorkedResults shows this message as the Problem.
    if (!reading) {
      throw CellNotANumber("cell [" + std::to_string(column) + "][" + std::to_string(row) + "] '" +
                           CellValue(cell) + "' is not a number");
    }
    values.push_back(reading->Value);
  }
  return values;
}

Quantity FromRow(std::string key, std::string symbol, std::string unit, const TLabTable& table, int row,
                 double theta, const Conventions& conventions) {
  Quantity q = FromColumns(std::move(key), std::move(symbol), std::move(unit), RowNumbers(table, row), theta,
                           conventions);
  q.Direct = true;
  return q;
}

LabResults WorkedResults(const LabResultsDefinition& lab, const TLabTable& table,
                         const Conventions& conventions) {
  LabResults results;
  try {
    // If Work throws, the assignment does not happen, so results holds nothing but the Problem.
    results = lab.Work(table, conventions);
  } catch (const CellNotANumber& e) {
    results.Problem = e.what();
    return results;
  }
  for (const Quantity& q : results.Quantities) {
    // A zero value is refused too, since the relative error divides by it.
    if (!std::isfinite(q.Value) || !std::isfinite(q.Error) || !(std::fabs(q.Value) > 0)) {
      results.Problem = q.Symbol + " comes out " + (std::isfinite(q.Value) ? "zero" : "infinite or undefined") +
                        ": this table gives no result";
      // Clearing destroys the element q refers to, so the message is built before it and the loop
      // must end after it. Constants and Columns are kept.
      results.Quantities.clear();
      break;
    }
  }
  return results;
}

std::vector<const SettingDefinition*> SettingsOf(const LabResultsDefinition& lab) {
  std::vector<const SettingDefinition*> all(CommonSettings().begin(), CommonSettings().end());
  all.insert(all.end(), lab.Settings.begin(), lab.Settings.end());
  return all;
}

}  // namespace physlabs::results
