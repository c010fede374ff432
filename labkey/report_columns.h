// SPDX-License-Identifier: GPL-3.0-or-later
// The columns of a report that a header names: the identification and each stated result's
// value and error, by the key's own column names ("identification", "eta", "eta error") or the
// Russian ones of a report form ("ФИО", "η", "Δη"), in any order among columns of anything else.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace physlabs::labkey {

// One column that a report's header may name: the key's own name of it, the other names it
// goes by, and whether a report must give it for the header to be read by names.
struct ReportColumn {
  std::string Key;                 // "identification", "eta", "eta error", as the key's csv heads it
  std::vector<std::string> Names;  // besides Key, as a header may write them
  bool Required = true;            // false: an optional worked quantity, read where a header names it
};

// The columns of one lab's report: the identification, then the value and the error of each
// result that `checked` names, then the lab's optional columns.
std::vector<ReportColumn> ReportColumnsOf(const std::string& lab, const std::vector<std::string>& checked);

// Where each column stands in the lines under a header that names them.
class ReportColumnMap {
 public:
  // Found when the header names every required column, each once; a column of the header that
  // names none of them is ignored.
  static std::optional<ReportColumnMap> Find(const std::vector<std::string>& header,
                                             const std::vector<ReportColumn>& columns);
  // The index of the column that the key names, if the header has it.
  std::optional<std::size_t> IndexOf(const std::string& key) const;

 private:
  std::unordered_map<std::string, std::size_t> indexOf_;
};

// A header cell as it is compared with the names: blanks at either end dropped, letters in
// lower case, ё as е.
std::u32string FoldedColumnName(std::string_view name);

}  // namespace physlabs::labkey
