// SPDX-License-Identifier: GPL-3.0-or-later
// The forms in which the answer key prints its records, one record per identification.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "conventions.h"
#include "lab_click.h"
#include "lab_results.h"

namespace physlabs::labkey {

// Appends to the caller's text; keeps no state, so that records can be written on several
// threads at once and joined in order.
class KeyWriter {
 public:
  virtual ~KeyWriter() = default;
  virtual void Begin(std::string& /*out*/) const {}
  // The record of the identification number `index` (0 for the first).
  virtual void Record(std::size_t index, const std::string& input, const ClickOutcome& outcome,
                      std::string& out) const = 0;
  virtual void End(std::size_t /*records*/, std::string& /*out*/) const {}
};

// Control characters as escapes, so that no text of a student's can move a terminal's cursor
// or break a line: "\n", "\t", "\r", "\\" and "\u001b" for the others.
std::string EscapedControls(const std::string& text);

// A student's text for a heading: control characters as EscapedControls writes them and the
// bidirectional formatting characters (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to
// U+2069) as "\u202e", so that none of them can reorder the line around it unseen.
std::string HeadingText(const std::string& text);

// Whether a text holds letters of a script written from the right (Hebrew, Arabic, ...).
bool HasRightToLeft(std::string_view text);

// A spreadsheet runs a cell that starts with one of "=+-@", a tab or a CR as a formula; a
// student's text is data, so it gets the apostrophe that makes a spreadsheet keep it as text.
std::string SpreadsheetSafe(const std::string& input);

// Comma-separated values as spreadsheets read them: a field with a comma, a quote or a line
// break is quoted, its quotes doubled. Lines end in CR LF.
void CsvLine(const std::vector<std::string>& fields, std::string& out);
// The same with semicolons, as Excel of a decimal-comma locale reads a file it opens.
void ExcelCsvLine(const std::vector<std::string>& fields, std::string& out);

// What the worked results of a key are computed with.
struct ResultsContext {
  const results::LabResultsDefinition& Lab;
  results::Conventions Conventions;  // the lab's settings alone
  std::string Separator;             // the key's decimal separator
};

// The worked results of a record: none, and why, where the program showed its error box
// instead of a table.
results::LabResults WorkedResultsOf(const ResultsContext& context, const ClickOutcome& outcome);

// The columns of the tsv and csv keys, and one record's fields in them (the identification
// spreadsheet-safe). `results` null: the tables alone; else the result columns follow.
std::vector<std::string> KeyColumnNames(const LabTableDefinition& lab, const ResultsContext* results);
std::vector<std::string> KeyFields(const std::string& input, const ClickOutcome& outcome, const ResultsContext* results);

// `results` null: the tables alone, in the forms they always had. `excelCsv`: the csv as a
// Russian Excel opens it (UTF-8 with a byte order mark, semicolons, no comment line).
std::unique_ptr<KeyWriter> MakeKeyWriter(OutputFormat format, const LabTableDefinition& lab,
                                         const ResultsContext* results, bool excelCsv = false);

// The printable key for a whole group, always with the worked results (html_key.cpp).
std::unique_ptr<KeyWriter> MakeHtmlKeyWriter(const LabTableDefinition& lab, const ResultsContext& results);

}  // namespace physlabs::labkey
