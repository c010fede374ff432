// SPDX-License-Identifier: GPL-3.0-or-later
// What a lab's worked results are made of, and what each lab supplies: its settings and its
// working formula, which reads the table's cells as the student copies them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "conventions.h"
#include "lab_table.h"
#include "statistics.h"

namespace physlabs::results {

// A row that does not vary, or a constant of the bench or of the instruction.
struct Constant {
  std::string Symbol, Unit;
  double Value = 0;
};

// Values worked out column by column on the way to a result: the luminous flux F_i.
struct Series {
  std::string Key, Symbol, Unit;
  std::vector<double> Values;
  std::string Formula;  // "Iv·S / l_i²", empty for a row of the table
};

struct LabResults {
  std::vector<Constant> Constants;
  std::vector<Series> Columns;
  std::vector<Quantity> Quantities;  // in the order in which a report works them out
  std::optional<std::string> Problem;  // why there are no results: "cell [1][1] 'INF' is not a number"

  const Quantity* Find(const std::string& key) const;
  const Series* FindSeries(const std::string& key) const;
};

using WorkResultsFunction = LabResults (*)(const TLabTable& table, const Conventions& conventions);

// A plot for the printed key: one worked series against another, with the fitted line
// y = k·x through the origin, each named by its key: I = f(Ф) is {"F", "I", "k"}.
struct ProportionalPlot {
  std::string X, Y, Slope;
};

// A lab's results, paired with its table by the build's list of labs (all_lab_parts.h).
struct LabResultsDefinition {
  std::string Title;  // the work as the course names it, for the printed key
  std::span<const SettingDefinition* const> Settings;  // the lab's own, "lab.name"
  WorkResultsFunction Work = nullptr;
  std::vector<std::string> Checked;  // the results that a report states at its end: {"m"}
  std::optional<ProportionalPlot> Plot;  // drawn after the steps, where the lab has one
};

// The five values of a row, read from the cells' texts. Throws CellNotANumber.
std::vector<double> RowNumbers(const TLabTable& table, int row);

// A direct quantity: the five cells of a row, measured with the instrument error theta.
Quantity FromRow(std::string key, std::string symbol, std::string unit, const TLabTable& table, int row,
                 double theta, const Conventions& conventions);

class CellNotANumber : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The lab's formula on the table; a cell that is not a number, or a result that comes out
// infinite or undefined (a zero distance), gives a Problem instead of quantities.
LabResults WorkedResults(const LabResultsDefinition& lab, const TLabTable& table,
                         const Conventions& conventions);

// The common settings, then the lab's.
std::vector<const SettingDefinition*> SettingsOf(const LabResultsDefinition& lab);

}  // namespace physlabs::results
