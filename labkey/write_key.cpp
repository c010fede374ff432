// SPDX-License-Identifier: GPL-3.0-or-later
#include "write_key.h"

#include <cstddef>
#include <utility>

#include "lab_click.h"
#include "spreadsheet_key.h"

namespace physlabs::labkey {

// Turns each text into a click outcome and sends it down one of two paths: cells gathered for a
// workbook, or records streamed between the writer's Begin and End. The rows function passed in
// decides how the row callbacks are run and batched.
void WriteKey(const Options& options, const std::vector<std::string>& texts, const TFormatSettings& format,
              const ResultsContext* results, KeyOutput& output, const RowsWriter& rows) {
  const LabTableDefinition& lab = *options.Lab;
  if (options.Format == OutputFormat::Xlsx) {
    // The workbook is written whole at the end: the rows are kept, not flushed.
    const SpreadsheetKey key(lab, results);
    // Sized before the rows are made, so each callback fills its own index and the order in which
    // rows finish does not matter.
    std::vector<std::vector<SpreadsheetCell>> cells(texts.size());
    rows(
        texts.size(), [&](std::size_t i, std::string&) { cells[i] = key.Row(texts[i], ClickAfterStartup(lab, texts[i], format)); },
        [](std::string&) {});
    WriteWorkbook(key.Sheets(std::move(cells)), format, output);
    return;
  }
  const auto writer = MakeKeyWriter(options.Format, lab, results, options.ExcelCsv);
  std::string text;
  writer->Begin(text);
  output.Write(text);
  rows(
      texts.size(),
      [&](std::size_t i, std::string& record) { writer->Record(i, texts[i], ClickAfterStartup(lab, texts[i], format), record); },
      [&](std::string& records) { output.Write(records); });
  // The string still holds the opening text, which would otherwise be written a second time.
  text.clear();
  writer->End(texts.size(), text);
  output.Write(text);
}

}  // namespace physlabs::labkey
