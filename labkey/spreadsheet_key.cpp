// SPDX-License-Identifier: GPL-3.0-or-later
#include "spreadsheet_key.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "command_line.h"
#include "conventions.h"
#include "failure.h"

namespace physlabs::labkey {
namespace {

// The fields of KeyFields: the identification, the 15 values row by row, the error box's text
// and the notices, then per result its value, error and relative error, and the problem.
constexpr std::size_t kFirstValue = 1;
constexpr std::size_t kValues = (TLabTable::kRows - 1) * TLabTable::kMeasurements;

}  // namespace

std::vector<SpreadsheetCell> SpreadsheetKey::Row(const std::string& input, const ClickOutcome& outcome) const {
  std::vector<std::string> fields = KeyFields(input, outcome, results_);
  std::vector<SpreadsheetCell> cells(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) cells[i].Text = std::move(fields[i]);
  // A cell of a workbook is never a formula: the identification as the student typed it.
  cells[0] = {input, true};
  for (std::size_t i = 0; i < kValues; ++i) {
    cells[kFirstValue + i].AlwaysText = lab_.FixedTextRows[i / TLabTable::kMeasurements];
  }
  cells[kFirstValue + kValues].AlwaysText = true;      // the error box's text
  cells[kFirstValue + kValues + 1].AlwaysText = true;  // the notices
  if (results_ != nullptr) cells.back().AlwaysText = true;  // why a table gives no result
  return cells;
}

std::vector<SpreadsheetSheet> SpreadsheetKey::Sheets(std::vector<std::vector<SpreadsheetCell>> rows) const {
  std::vector<SpreadsheetSheet> sheets;
  sheets.push_back({lab_.Name, KeyColumnNames(lab_, results_), std::move(rows)});
  if (results_ != nullptr) sheets.push_back(ConventionsSheet(results_->Conventions));
  return sheets;
}

SpreadsheetSheet ConventionsSheet(const results::Conventions& conventions) {
  SpreadsheetSheet sheet{"conventions", {"setting", "value", "also accepted by check", "meaning"}, {}};
  for (const results::Conventions::Entry& entry : conventions.Entries()) {
    const std::string others = results::ValuesText({entry.Values.begin() + 1, entry.Values.end()});
    std::string meaning = entry.Definition->Comment;
    for (char& c : meaning) c = c == '\n' ? ' ' : c;
    // The values as the conventions file writes them, with a point: text.
    sheet.Rows.push_back({{entry.Definition->Name, true}, {entry.Values.front(), true}, {others, true}, {meaning, true}});
  }
  return sheet;
}

SpreadsheetSheet GradebookSheet(const Gradebook& gradebook, const std::string& name, const std::string& separator) {
  SpreadsheetSheet sheet{name, GradebookHeader(gradebook), {}};
  sheet.Rows.reserve(gradebook.Rows.size());
  for (const GradebookRow& row : gradebook.Rows) {
    std::vector<SpreadsheetCell>& cells = sheet.Rows.emplace_back();
    // A cell of a workbook is never a formula: its texts as read.
    for (GradebookCell& cell : GradebookCells(gradebook, row, separator)) cells.push_back({std::move(cell.Text), !cell.Number});
  }
  return sheet;
}

void WriteWorkbook(const std::vector<SpreadsheetSheet>& sheets, const TFormatSettings& format, KeyOutput& output) {
#if !defined(__EMSCRIPTEN__)
  if (isatty(STDOUT_FILENO) != 0) throw UsageError("an xlsx file is binary: send it to a file, e.g. > key.xlsx");
#endif
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/labkey-XXXXXX.xlsx";
  const int file = mkstemps(path.data(), 5);
  if (file < 0) throw Failure("cannot make a temporary file for the spreadsheet: " + SystemReason(errno));
  close(file);
  struct Removed {
    const std::string& path;
    ~Removed() { std::remove(path.c_str()); }
  } removed{path};
  WriteSpreadsheet(sheets, format, path);
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  if (!in || !(bytes << in.rdbuf())) throw Failure("cannot read the spreadsheet back: " + SystemReason(errno));
  output.Write(bytes.str());
}

}  // namespace physlabs::labkey
