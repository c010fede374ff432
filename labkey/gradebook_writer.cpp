// SPDX-License-Identifier: GPL-3.0-or-later
#include "gradebook_writer.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "key_forms.h"
#include "spreadsheet_key.h"

namespace physlabs::labkey {

// The xlsx form leaves at once through WriteWorkbook; the csv form writes its header first and
// then hands `rows` the row count, a callback that formats row i and one that passes finished text
// to `output`. Both callbacks capture by reference, so `rows` must be done with them before it
// returns.
void WriteGradebook(const Gradebook& gradebook, const Options& options, const TFormatSettings& format,
                    const results::Conventions& course, KeyOutput& output, const RowsWriter& rows) {
  if (options.Format == OutputFormat::Xlsx) {
    WriteWorkbook({GradebookSheet(gradebook, "check " + options.Lab->Name, format.DecimalSeparator), ConventionsSheet(course)},
                  format, output);
    return;
  }
  // As the key's excel csv: a byte order mark, semicolons, the decimal comma.
  const auto line = options.ExcelCsv ? ExcelCsvLine : CsvLine;
  // The mark goes into the string before the header line is added, so it comes out as the very
  // first bytes.
  std::string header = options.ExcelCsv ? "\xEF\xBB\xBF" : "";
  line(GradebookHeader(gradebook), header);
  output.Write(header);
  rows(
      gradebook.Rows.size(),
      [&](std::size_t i, std::string& out) {
        std::vector<std::string> fields;
        // The cells are a temporary of this loop, so moving their text out leaves the gradebook
        // unchanged. Only text marked Read goes through SpreadsheetSafe.
        for (GradebookCell& cell : GradebookCells(gradebook, gradebook.Rows[i], format.DecimalSeparator, options.RussianShown)) {
          fields.push_back(cell.Read ? SpreadsheetSafe(cell.Text) : std::move(cell.Text));
        }
        line(fields, out);
      },
      [&](std::string& text) { output.Write(text); });
}

int ReportGradebook(const Gradebook& gradebook, const Options& options) {
  if (options.RussianShown) {  // as the teacher's page shows them
    for (const GradebookRow& row : gradebook.Rows) {
      // The Russian messages are built from the rows' ReasonRu, not from Problems.
      if (row.Outcome != Verdict::BadLine) continue;
      std::fprintf(stderr, "строка %zu: %s\n", row.Line, ControlsShown(row.ReasonRu).c_str());
    }
    std::fprintf(stderr, "Проверка: %s\n", gradebook.Summary(true).c_str());
    return gradebook.HasBadLines() ? 1 : 0;
  }
  for (const std::string& problem : gradebook.Problems) std::fprintf(stderr, "labkey: %s\n", problem.c_str());
  std::fprintf(stderr, "labkey check %s: %s\n", options.Lab->Name.c_str(), gradebook.Summary().c_str());
  return gradebook.HasBadLines() ? 1 : 0;
}

}  // namespace physlabs::labkey
