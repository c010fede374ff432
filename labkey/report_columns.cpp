// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_columns.h"

#include <algorithm>

#include "check_roster.h"

namespace physlabs::labkey {
namespace {

// The names of the identification's column, besides the key's own "identification".
const std::vector<std::string> kIdentificationNames{
    "ФИО", "Фамилия Имя", "Фамилия и имя", "Фамилия, имя", "Студент",
    "Шифр", "Цифры зачётки", "Номер зачётки", "Зачётка",  // the labs of the record book's digits
};

// The other names of a result's value and error columns, by the lab and the result's key; the
// error's column goes by the key's name with " error" too.
struct ResultNames {
  std::string_view Lab, Key;
  std::vector<std::string> Value, Error;
};
const std::vector<ResultNames>& AllResultNames() {
  static const std::vector<ResultNames> names{
      {"cylinder", "m", {"масса"}, {"Δm", "погрешность m"}},
      {"viscosity", "eta", {"η", "вязкость"}, {"Δη", "погрешность η"}},
      {"plate", "n", {"показатель преломления"}, {"Δn", "погрешность n"}},
      {"photocell", "gamma", {"γ"}, {"Δγ", "погрешность γ"}},
      {"photocell", "k", {}, {"Δk", "погрешность k"}},
  };
  return names;
}

// A lab's optional columns, worked quantities of the student's own table that a course may ask
// for on its report form: {lab, column as ReportColumn}. A row added here is read wherever a
// header names it.
const std::vector<std::pair<std::string_view, ReportColumn>>& AllOptionalColumns() {
  // The means of the student's own readings, which the oil and the plate that everyone shares
  // leave different from student to student.
  static const std::vector<std::pair<std::string_view, ReportColumn>> columns{
      {"viscosity", {"t", {"⟨t⟩", "<t>"}, false}},
      {"viscosity", {"t error", {"Δt", "Δ⟨t⟩"}, false}},
      {"plate", {"d", {"⟨d⟩", "<d>"}, false}},
      {"plate", {"d error", {"Δd", "Δ⟨d⟩"}, false}},
      {"plate", {"h2", {"⟨h2⟩", "<h2>"}, false}},
      {"plate", {"h2 error", {"Δh2", "Δ⟨h2⟩"}, false}},
  };
  return columns;
}

}  // namespace

std::u32string FoldedColumnName(std::string_view name) { return FoldedIdentification(name); }

std::vector<ReportColumn> ReportColumnsOf(const std::string& lab, const std::vector<std::string>& checked) {
  std::vector<ReportColumn> columns{{"identification", kIdentificationNames}};
  for (const std::string& key : checked) {
    ReportColumn value{key, {}}, error{key + " error", {}};
    for (const ResultNames& names : AllResultNames()) {
      if (names.Lab != lab || names.Key != key) continue;
      value.Names = names.Value;
      error.Names = names.Error;
    }
    columns.push_back(std::move(value));
    columns.push_back(std::move(error));
  }
  for (const auto& [columnLab, column] : AllOptionalColumns()) {
    if (columnLab == lab) columns.push_back(column);
  }
  return columns;
}

std::optional<ReportColumnMap> ReportColumnMap::Find(const std::vector<std::string>& header,
                                                     const std::vector<ReportColumn>& columns) {
  ReportColumnMap map;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::u32string cell = FoldedColumnName(header[i]);
    for (const ReportColumn& column : columns) {
      const bool named = cell == FoldedColumnName(column.Key) ||
                         std::any_of(column.Names.begin(), column.Names.end(),
                                     [&](const std::string& name) { return cell == FoldedColumnName(name); });
      // A column named twice is no column to read by names.
      if (named && !map.indexOf_.emplace(column.Key, i).second) return std::nullopt;
    }
  }
  for (const ReportColumn& column : columns) {
    if (column.Required && !map.indexOf_.contains(column.Key)) return std::nullopt;
  }
  return map;
}

std::optional<std::size_t> ReportColumnMap::IndexOf(const std::string& key) const {
  const auto found = indexOf_.find(key);
  if (found == indexOf_.end()) return std::nullopt;
  return found->second;
}

}  // namespace physlabs::labkey
