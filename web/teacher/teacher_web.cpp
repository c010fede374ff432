// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's page's entry into the key: labkey's own run, RunKey, on labkey's own command
// line, with the list, the reported results, the conventions file and the roster given as texts
// instead of standard input and files. Every text and file that the page shows or saves is what labkey
// writes for the same arguments; the page computes none of it.
#include <cstddef>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "all_lab_tables.h"
#include "check_reading.h"
#include "checked_output.h"
#include "command_line.h"
#include "conventions.h"
#include "format_settings.h"
#include "gradebook.h"
#include "identification_list.h"
#include "input_text.h"
#include "json_text.h"
#include "key_run.h"
#include "lab_click.h"
#include "report_columns.h"
#include "results_of_lab.h"
#include "roster_list.h"

namespace physlabs::teacher {
namespace {

std::string output;  // what the last call wrote, kept until the next call
std::string error;   // its failure as labkey reports it after "labkey: ", or empty

// Texts separated by NUL bytes, as the page passes a command line.
std::vector<std::string> Arguments(std::string_view joined) {
  std::vector<std::string> arguments;
  std::size_t start = 0;
  while (start < joined.size()) {
    const std::size_t end = joined.find('\0', start);
    arguments.emplace_back(joined.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return arguments;
}

// The texts as a JSON array: ["a", "b"].
std::string JsonStrings(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) out += (i > 0 ? ", " : "") + JsonString(texts[i]);
  return out + "]";
}

const LabTableDefinition* LabNamed(std::string_view name) {
  for (const LabTableDefinition* lab : AllLabTables()) {
    if (lab->Name == name) return lab;
  }
  return nullptr;
}

// The columns of a report of `lab` after the identification, as the check reads them: each
// result's value and error, then the optional ones, [{"key", "label", "unit", "required"}, ...].
// A result's label is that of its final lines ("Δη"), an optional column's the first name a
// header may give it ("⟨t⟩"); the units are read off the worked results of one table of the
// lab, any student's: every table names them alike.
std::string ReportColumnsJson(const LabTableDefinition& lab) {
  const results::LabResultsDefinition& definition = labkey::ResultsOf(lab);
  const ClickOutcome click = ClickAfterStartup(lab, "00", TFormatSettings{".", ""});
  std::optional<results::LabResults> worked;
  if (!click.Error) {
    worked = results::WorkedResults(definition, click.Table, results::Conventions(results::SettingsOf(definition)));
  }
  const std::vector<labkey::ReportColumn> columns = labkey::ReportColumnsOf(lab.Name, definition.Checked);
  std::string out = "[";
  for (std::size_t c = 1; c < columns.size(); ++c) {
    const labkey::ReportColumn& column = columns[c];
    std::string label = column.Names.empty() ? column.Key : column.Names.front(), unit;
    const std::string base = column.Key.ends_with(" error") ? column.Key.substr(0, column.Key.size() - 6) : column.Key;
    const results::Quantity* quantity = worked ? worked->Find(base) : nullptr;
    if (quantity != nullptr) unit = quantity->Unit;
    if (quantity != nullptr && column.Required) label = (base == column.Key ? "" : "Δ") + quantity->Symbol;
    out += (out.size() > 1 ? ", " : "");
    out += "{\"key\": " + JsonString(column.Key) + ", \"label\": " + JsonString(label) + ", \"unit\": " +
           JsonString(unit) + ", \"required\": " + (column.Required ? "true" : "false") + "}";
  }
  return out + "]";
}

// The page's list of identifications: one a line, or a CSV roster's identifications, its header
// and other columns left out, as the check reads its roster; so the key of a learning system's
// export is that of its students. labkey's own list stays one identification a line.
labkey::RosterList PageRoster(std::string_view text, const labkey::LineDecoder& decoder) {
  return labkey::ReadRosterList(text, decoder, "standard input");
}

// labkey's run, for one command line, in this one thread. Returns its exit code.
int Run(const std::vector<std::string>& arguments, std::string_view input, std::string_view conventionsText,
        std::string_view rosterText, bool russianShown) {
  using namespace labkey;
  Options options = ParseCommandLine(arguments, AllLabTables());
  options.RussianShown = russianShown;
  const KeySources sources{
      [&](const LineDecoder& decoder) { return PageRoster(input, decoder).Names; },
      [&] { return std::string(input); },
      [&](const std::string&) { return std::string(conventionsText); },
      [&](const std::string&) { return std::string(rosterText); },
  };
  KeyOutput out = KeyOutput::Into(output);
  return RunKey(options, TFormatSettings{".", ""}, sources, out);
}

}  // namespace
}  // namespace physlabs::teacher

using namespace physlabs;

extern "C" {

// labkey with the arguments `arguments` (NUL-separated), standard input `input` and, for
// "--conventions NAME" and "--roster NAME", the files' texts `conventions` and `roster`; with
// `shown` 1, check's csv as the page shows it, its verdicts and reasons in Russian. Returns
// labkey's exit code; the output is physlabs_teacher_output(), the failure's one line
// physlabs_teacher_error().
int physlabs_teacher_run(const char* arguments, std::size_t argumentsLength, const char* input,
                         std::size_t inputLength, const char* conventions, std::size_t conventionsLength,
                         const char* roster, std::size_t rosterLength, int shown) {
  teacher::output.clear();
  teacher::error.clear();
  try {
    return teacher::Run(teacher::Arguments({arguments, argumentsLength}), {input, inputLength},
                        {conventions, conventionsLength}, {roster, rosterLength}, shown != 0);
  } catch (...) {
    const labkey::RunFailure failure = labkey::CurrentRunFailure();
    teacher::error = failure.Message;
    if (failure.ExitCode != 2) teacher::output.clear();  // nothing of a key cut short
    return failure.ExitCode;
  }
}

const char* physlabs_teacher_output() { return teacher::output.data(); }
std::size_t physlabs_teacher_output_length() { return teacher::output.size(); }
const char* physlabs_teacher_error() { return teacher::error.c_str(); }

// The list as the page reads it (PageRoster), in `encoding`: {"identifications": [...],
// "columns": [...]}, "columns" a CSV roster's other columns, which the gradebook copies, or
// {"error": "..."} for a line not valid in the encoding.
const char* physlabs_teacher_list(const char* input, std::size_t length, const char* encoding) {
  try {
    const labkey::LineDecoder decoder(encoding);
    const labkey::RosterList list = teacher::PageRoster({input, length}, decoder);
    teacher::output = "{\"identifications\": " + teacher::JsonStrings(list.Names) +
                      ", \"columns\": " + teacher::JsonStrings(list.Columns) + "}";
  } catch (const std::exception& e) {
    teacher::output = "{\"error\": " + JsonString(e.what()) + "}";
  }
  return teacher::output.c_str();
}

// A teacher's file `name` as the check reads one whose encoding is not named: UTF-16 by its
// byte-order mark, UTF-8, else Windows-1251. {"read": "UTF-16" | "UTF-8" | "windows-1251",
// "encoding": the encoding of the text to give the key, "text": the UTF-8 of UTF-16 (only then)},
// or {"error": "..."} in Russian for a workbook or broken UTF-16.
const char* physlabs_teacher_read_file(const char* bytes, std::size_t length, const char* name) {
  try {
    const labkey::InputText read = labkey::ReadInputText(std::string(bytes, length), std::nullopt, name);
    teacher::output = "{\"read\": " + JsonString(read.FromUtf16 ? "UTF-16" : read.Encoding) +
                      ", \"encoding\": " + JsonString(read.Encoding);
    if (read.FromUtf16) teacher::output += ", \"text\": " + JsonString(read.Text);
    teacher::output += "}";
  } catch (const labkey::UnreadableText& e) {
    teacher::output = "{\"error\": " + JsonString(e.Russian()) + "}";
  } catch (const std::exception& e) {  // out of memory
    teacher::output = "{\"error\": " + JsonString(name + std::string(": ") + e.what()) + "}";
  }
  return teacher::output.c_str();
}

// The labs, in the order of the list of labs: [{"name", "title", "recordBook", "columns"}, ...],
// "columns" those of a report after the identification (ReportColumnsJson).
const char* physlabs_teacher_labs() {
  teacher::output = "[";
  for (const LabTableDefinition* lab : AllLabTables()) {
    teacher::output += (teacher::output.size() > 1 ? ", " : "");
    teacher::output += "{\"name\": " + JsonString(lab->Name) +
                       ", \"title\": " + JsonString(labkey::ResultsOf(*lab).Title) + ", \"recordBook\": " +
                       (lab->Identification == Identification::RecordBookDigits ? "true" : "false") +
                       ", \"columns\": " + teacher::ReportColumnsJson(*lab) + "}";
  }
  teacher::output += "]";
  return teacher::output.c_str();
}

// The settings that a conventions file of `lab` may set, from their definitions:
// [{"name", "nameRu", "comment", "commentRu", "defaults": [...], "defaultsText", "others": [...],
// "choices": [...]}, ...], "defaultsText" the defaults as a conventions file writes them
// ("2.776 | 2.78"), "others" the values besides the defaults that a course may choose.
const char* physlabs_teacher_settings(const char* lab) {
  const LabTableDefinition* named = lab != nullptr ? teacher::LabNamed(lab) : nullptr;
  const std::vector<const results::SettingDefinition*> settings = labkey::ConventionsSettingsOf(named);
  teacher::output = "[";
  for (const results::SettingDefinition* setting : settings) {
    teacher::output += (teacher::output.size() > 1 ? ",\n" : "");
    teacher::output += "{\"name\": " + JsonString(setting->Name) + ", \"nameRu\": " + JsonString(setting->NameRu) +
                       ", \"comment\": " + JsonString(setting->Comment) +
                       ", \"commentRu\": " + JsonString(setting->CommentRu) +
                       ", \"defaults\": " + teacher::JsonStrings(setting->Defaults) +
                       ", \"defaultsText\": " + JsonString(results::ValuesText(setting->Defaults)) +
                       ", \"others\": " + teacher::JsonStrings(results::OtherValues(*setting)) +
                       ", \"choices\": " + teacher::JsonStrings(setting->Choices) + "}";
  }
  teacher::output += "]";
  return teacher::output.c_str();
}

// The conventions file `text`, named `fileName`, read over the defaults of every lab:
// {"values": {"name": "a | b", ...}}, each setting's values as the file writes them, or
// {"error": "FILE:LINE: what is wrong"}.
const char* physlabs_teacher_read_conventions(const char* text, std::size_t length, const char* fileName) {
  results::Conventions all(labkey::AllSettings());
  try {
    all.Read(std::string(text, length), fileName);
  } catch (const std::exception& e) {
    teacher::output = "{\"error\": " + JsonString(e.what()) + "}";
    return teacher::output.c_str();
  }
  teacher::output = "{\"values\": {";
  bool first = true;
  for (const results::Conventions::Entry& entry : all.Entries()) {
    teacher::output += (first ? "" : ", ") + JsonString(entry.Definition->Name) + ": " + JsonString(results::ValuesText(entry.Values));
    first = false;
  }
  teacher::output += "}}";
  return teacher::output.c_str();
}

// The page's form as a conventions file: `settings` NUL-separated, each setting's name and then
// its field's text; with `saved` 1, headed by the comment of a file saved from the page. One
// setting a line, in the order given, so that a mistake's line names its setting.
const char* physlabs_teacher_conventions_file(const char* settings, std::size_t length, int saved) {
  const std::vector<std::string> fields = teacher::Arguments({settings, length});
  teacher::output = saved != 0 ? "# Conventions of the worked results (labkey --conventions FILE).\n" : "";
  for (std::size_t i = 0; i < fields.size(); i += 2) {
    teacher::output += results::SettingLine(fields[i], i + 1 < fields.size() ? fields[i + 1] : "") + "\n";
  }
  return teacher::output.c_str();
}

// Every verdict's word in the gradebook's files and in Russian: [["accepted", "принят"], ...].
const char* physlabs_teacher_verdicts() {
  teacher::output = "[";
  for (const auto& [word, russian] : labkey::VerdictWords()) {
    teacher::output += (teacher::output.size() > 1 ? ", " : "");
    teacher::output += "[" + JsonString(std::string(word)) + ", " + JsonString(std::string(russian)) + "]";
  }
  teacher::output += "]";
  return teacher::output.c_str();
}

// The reported results `text` of `lab` as the check reads them, in `encoding`, the header and
// empty rows left out: {"lines": [{"line": N, "fields": [identification, ...]}, ...]}, each
// line's fields in the order of the lab's report columns (ReportColumnsJson), or {"error":
// "..."} for an encoding that the key does not know.
const char* physlabs_teacher_report_lines(const char* text, std::size_t length, const char* encoding, const char* lab) {
  try {
    const LabTableDefinition* named = teacher::LabNamed(lab);
    if (named == nullptr) throw std::invalid_argument(std::string("no lab ") + lab);
    const std::vector<labkey::ReportColumn> columns =
        labkey::ReportColumnsOf(named->Name, labkey::ResultsOf(*named).Checked);
    const labkey::LineDecoder decoder(encoding);
    const labkey::ReportLines read = labkey::ReadReportLines({text, length}, decoder, columns);
    teacher::output = "{\"lines\": [";
    for (std::size_t i = 0; i < read.Lines.size(); ++i) {
      teacher::output += (i > 0 ? ",\n" : "");
      teacher::output += "{\"line\": " + std::to_string(read.Lines[i].Number) + ", \"fields\": " +
                         teacher::JsonStrings(labkey::FieldsByColumn(read, read.Lines[i], columns).Fields) + "}";
    }
    teacher::output += "]}";
  } catch (const std::exception& e) {
    teacher::output = "{\"error\": " + JsonString(e.what()) + "}";
  }
  return teacher::output.c_str();
}

}  // extern "C"
