// SPDX-License-Identifier: GPL-3.0-or-later
#include "key_forms.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "final_line.h"
#include "json_text.h"
#include "number_text.h"
#include "utf8.h"
#include "worked_steps.h"

namespace physlabs::labkey {

std::string EscapedControls(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\\': out += "\\\\"; break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", byte);
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out;
}

namespace {

bool IsBidiControl(char32_t code) {
  return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

// Hebrew, Arabic, Syriac, Thaana, N'Ko and the other scripts written from the right, with their
// presentation forms: the letters that turn the order of a line around them.
bool IsRightToLeft(char32_t code) {
  return (code >= 0x0590 && code <= 0x08FF) || (code >= 0xFB1D && code <= 0xFDFF) ||
         (code >= 0xFE70 && code <= 0xFEFF) || (code >= 0x10800 && code <= 0x10FFF) ||
         (code >= 0x1E800 && code <= 0x1EFFF);
}

}  // namespace

std::string HeadingText(const std::string& text) {
  std::string out;
  const std::string escaped = EscapedControls(text);
  for (std::size_t at = 0; at < escaped.size();) {
    const Utf8Character c = DecodeUtf8Character(std::string_view(escaped).substr(at));
    const std::size_t length = std::max<std::size_t>(1, c.Length);
    if (c.Length > 0 && IsBidiControl(c.Code)) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c.Code));
      out += escape;
    } else {
      out.append(escaped, at, length);
    }
    at += length;
  }
  return out;
}

bool HasRightToLeft(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character c = DecodeUtf8Character(text.substr(at));
    if (c.Length > 0 && IsRightToLeft(c.Code)) return true;
    at += std::max<std::size_t>(1, c.Length);
  }
  return false;
}

namespace {

// The identification as the text form heads its record: quoted, when blanks at either end (or
// a quote at the start) would otherwise not be seen, so that the teacher sees why two keys of
// one name differ.
std::string ShownIdentification(const std::string& text) {
  constexpr std::string_view kNoBreakSpace = "\u00A0";
  const std::string_view t = text;
  const bool blankAtStart = t.starts_with(' ') || t.starts_with('\t') || t.starts_with(kNoBreakSpace);
  const bool blankAtEnd = t.ends_with(' ') || t.ends_with('\t') || t.ends_with(kNoBreakSpace);
  std::string shown;
  if (!t.empty() && !blankAtStart && !blankAtEnd && !t.starts_with('"')) {
    shown = HeadingText(text);
  } else {
    shown = "\"";
    for (const char c : HeadingText(text)) shown += c == '"' ? std::string("\\\"") : std::string(1, c);
    shown += "\"";
  }
  // Letters written from the right are isolated (FSI ... PDI), so that the lab's name and the
  // colon keep their places.
  return HasRightToLeft(text) ? "\u2068" + shown + "\u2069" : shown;
}

}  // namespace

std::string SpreadsheetSafe(const std::string& input) {
  if (!input.empty() && std::string_view("=+-@\t\r").find(input.front()) != std::string_view::npos) {
    return "'" + input;
  }
  return input;
}

namespace {

// A number of the json key: the shortest text that reads back as the same double; null for
// a value that is not finite or does not apply.
void AppendJsonNumber(double value, std::string& out) {
  if (std::isfinite(value)) {
    out += results::ShortestText(value).View();
  } else {
    out += "null";
  }
}

void AppendJsonNumbers(const std::vector<double>& values, std::string& out) {
  out += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ", ";
    AppendJsonNumber(values[i], out);
  }
  out += ']';
}

// The columns that --results adds to tsv and csv: each stated result's value, error and
// relative error in percent, rounded as the report writes them, then why a table gave none.
std::vector<std::string> ResultColumnNames(const ResultsContext& results) {
  std::vector<std::string> names;
  for (const std::string& key : results.Lab.Checked) {
    names.insert(names.end(), {key, key + " error", key + " relative %"});
  }
  names.push_back("results problem");
  return names;
}

std::vector<std::string> ResultFields(const ResultsContext& context, const ClickOutcome& outcome) {
  const results::LabResults worked = WorkedResultsOf(context, outcome);
  std::vector<std::string> fields;
  for (const std::string& key : context.Lab.Checked) {
    const results::Quantity* q = worked.Find(key);
    if (q == nullptr) {
      fields.insert(fields.end(), 3, "");
      continue;
    }
    const results::RoundedResult r = results::Rounded(*q, context.Conventions, context.Separator);
    fields.insert(fields.end(), {r.ValueText, r.ErrorText, r.RelativeText});
  }
  fields.push_back(worked.Problem.value_or(""));
  return fields;
}

// The header line's column names: the identification, "<row label> <measurement>" for the 15
// values, row by row, then the error box's text and the notices.
std::vector<std::string> TableColumnNames(const LabTableDefinition& lab) {
  std::vector<std::string> names{"identification"};
  for (const std::string& label : lab.RowLabels) {
    const std::string trimmed = CellValue(label.substr(0, label.find_last_not_of(' ') + 1));
    for (int column = 1; column <= TLabTable::kMeasurements; ++column) {
      names.push_back(trimmed + " " + std::to_string(column));
    }
  }
  names.push_back("error");
  names.push_back("notices");
  return names;
}

std::vector<std::string> TableFields(const std::string& input, const ClickOutcome& outcome) {
  std::vector<std::string> fields{SpreadsheetSafe(input)};
  for (int row = 1; row < TLabTable::kRows; ++row) {
    for (int column = 1; column <= TLabTable::kMeasurements; ++column) {
      fields.push_back(CellValue(outcome.Table.Cells[column][row]));
    }
  }
  fields.push_back(outcome.Error.value_or(""));
  std::string notices;
  for (const std::string& notice : outcome.Notices) notices += (notices.empty() ? "" : "; ") + notice;
  fields.push_back(notices);
  return fields;
}

}  // namespace

std::vector<std::string> KeyColumnNames(const LabTableDefinition& lab, const ResultsContext* results) {
  std::vector<std::string> names = TableColumnNames(lab);
  if (results != nullptr) {
    const std::vector<std::string> resultNames = ResultColumnNames(*results);
    names.insert(names.end(), resultNames.begin(), resultNames.end());
  }
  return names;
}

std::vector<std::string> KeyFields(const std::string& input, const ClickOutcome& outcome, const ResultsContext* results) {
  std::vector<std::string> fields = TableFields(input, outcome);
  if (results != nullptr) {
    const std::vector<std::string> worked = ResultFields(*results, outcome);
    fields.insert(fields.end(), worked.begin(), worked.end());
  }
  return fields;
}

namespace {

void TextResults(const ResultsContext& context, const ClickOutcome& outcome, std::string& out) {
  const results::LabResults worked = WorkedResultsOf(context, outcome);
  if (worked.Problem) {
    out += "results: none, " + *worked.Problem + "\n";
    return;
  }
  const results::WorkedSteps steps = results::StepsOf(worked, context.Conventions, context.Separator);
  auto line = [&out](std::string_view indent, const std::string& text) {
    out += indent;
    out += text;
    out += '\n';
  };
  out += "results:\n";
  for (const std::string& constant : steps.Constants) line("  ", constant);
  for (const results::StepGroup& group : steps.Groups) {
    line("  ", group.Title);
    for (const std::string& step : group.Lines) line("    ", step);
  }
  for (const std::string& final : steps.FinalLines) line("  ", final);
}

class TextWriter final : public KeyWriter {
 public:
  TextWriter(const LabTableDefinition& lab, const ResultsContext* results) : lab_(lab), results_(results) {}
  void Begin(std::string& out) const override {
    if (results_ != nullptr) out += "conventions: " + results::ConventionsSummary(results_->Conventions) + "\n\n";
  }

  void Record(std::size_t index, const std::string& input, const ClickOutcome& outcome,
              std::string& out) const override {
    if (index > 0) out += '\n';
    out += lab_.Name + ": " + ShownIdentification(input) + "\n";
    std::array<std::size_t, TLabTable::kColumns> widths{};
    for (int column = 0; column < TLabTable::kColumns; ++column) {
      for (const std::string& cell : outcome.Table.Cells[column]) {
        widths[column] = std::max(widths[column], Utf8CharacterCount(cell));
      }
    }
    for (int row = 0; row < TLabTable::kRows; ++row) {
      std::string line;
      for (int column = 0; column < TLabTable::kColumns; ++column) {
        const std::string& cell = outcome.Table.Cells[column][row];
        if (column > 0) line += " |";
        line += cell + std::string(widths[column] - Utf8CharacterCount(cell), ' ');
      }
      out += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    if (outcome.Error) out += "error: " + *outcome.Error + "\n";
    for (const std::string& notice : outcome.Notices) out += "notice: " + notice + "\n";
    if (results_ != nullptr) TextResults(*results_, outcome, out);
  }

 private:
  const LabTableDefinition& lab_;
  const ResultsContext* results_;
};

// Tab-separated values: a tab, a line break or a backslash in a field is written as an escape.
void TsvLine(const std::vector<std::string>& fields, std::string& out) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += '\t';
    out += EscapedControls(fields[i]);
  }
  out += '\n';
}

}  // namespace

namespace {

void SeparatedLine(const std::vector<std::string>& fields, char separator, std::string& out) {
  const char special[] = {separator, '"', '\r', '\n', '\0'};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += separator;
    const std::string& field = fields[i];
    if (field.find_first_of(special) == std::string::npos) {
      out += field;
      continue;
    }
    out += '"';
    for (const char c : field) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  out += "\r\n";
}

}  // namespace

void ExcelCsvLine(const std::vector<std::string>& fields, std::string& out) { SeparatedLine(fields, ';', out); }

void CsvLine(const std::vector<std::string>& fields, std::string& out) { SeparatedLine(fields, ',', out); }

namespace {

// A header line naming the columns, then one line per identification.
// With the worked results, a comment line with the conventions comes first and the result
// columns follow the notices.
class SeparatedValuesWriter final : public KeyWriter {
 public:
  using LineWriter = void (*)(const std::vector<std::string>& fields, std::string& out);
  // `excel`: a byte order mark first, so that Excel reads UTF-8, and no comment line, so that
  // the header is its first row.
  SeparatedValuesWriter(const LabTableDefinition& lab, LineWriter line, const ResultsContext* results,
                        bool excel = false)
      : line_(line), results_(results), excel_(excel), names_(KeyColumnNames(lab, results)) {}
  void Begin(std::string& out) const override {
    if (excel_) {
      out += "\xEF\xBB\xBF";
    } else if (results_ != nullptr) {
      line_({"# conventions: " + results::ConventionsSummary(results_->Conventions)}, out);
    }
    line_(names_, out);
  }
  void Record(std::size_t, const std::string& input, const ClickOutcome& outcome,
              std::string& out) const override {
    line_(KeyFields(input, outcome, results_), out);
  }

 private:
  LineWriter line_;
  const ResultsContext* results_;
  bool excel_;
  std::vector<std::string> names_;
};

// One array, an object per identification in input order; the cells [column][row] exactly as
// the grid holds them, leading blanks included, "" for a cell never written.
// With the worked results the array becomes the "records" of an object whose "conventions"
// say how they were computed, and each record gains "results".
class JsonWriter final : public KeyWriter {
 public:
  JsonWriter(const LabTableDefinition& lab, const ResultsContext* results) : lab_(lab), results_(results) {}
  void Begin(std::string& out) const override {
    if (results_ != nullptr) {
      out += "{\"conventions\": {";
      bool first = true;
      for (const results::Conventions::Entry& entry : results_->Conventions.Entries()) {
        out += first ? "" : ", ";
        AppendJsonString(entry.Definition->Name, out);
        out += ": ";
        if (entry.Definition->Choices.empty()) {
          AppendJsonNumber(entry.Numbers.front(), out);
        } else {
          AppendJsonString(entry.Values.front(), out);
        }
        first = false;
      }
      out += "},\n\"records\": ";
    }
    out += "[";
  }
  void Record(std::size_t index, const std::string& input, const ClickOutcome& outcome,
              std::string& out) const override {
    out += index > 0 ? ",\n" : "\n";
    out += "{\"lab\": " + JsonString(lab_.Name) + ", \"input\": " + JsonString(input) + ", \"cells\": [";
    for (int column = 0; column < TLabTable::kColumns; ++column) {
      out += column > 0 ? ", [" : "[";
      for (int row = 0; row < TLabTable::kRows; ++row) {
        if (row > 0) out += ", ";
        out += JsonString(outcome.Table.Cells[column][row]);
      }
      out += "]";
    }
    out += "], \"error\": " + (outcome.Error ? JsonString(*outcome.Error) : std::string("null"));
    out += ", \"notices\": [";
    for (std::size_t i = 0; i < outcome.Notices.size(); ++i) {
      out += (i > 0 ? ", " : "") + JsonString(outcome.Notices[i]);
    }
    out += "]";
    if (results_ != nullptr) Results(outcome, out);
    out += "}";
  }
  void End(std::size_t records, std::string& out) const override {
    out += records > 0 ? "\n]" : "]";
    out += results_ != nullptr ? "}\n" : "\n";
  }

 private:
  // Every intermediate value unrounded, and each result's rounded texts and final line.
  void Results(const ClickOutcome& outcome, std::string& out) const {
    const results::LabResults worked = WorkedResultsOf(*results_, outcome);
    // Appended piece by piece: a record's results are long, and one long sum of strings would
    // copy them again and again.
    auto text = [&out](std::string_view name, std::string_view value) {
      out += name;
      AppendJsonString(value, out);
    };
    auto number = [&out](std::string_view name, double value) {
      out += name;
      AppendJsonNumber(value, out);
    };
    auto numbers = [&out](std::string_view name, const std::vector<double>& values) {
      out += name;
      AppendJsonNumbers(values, out);
    };
    if (worked.Problem) {
      text(", \"results\": {\"problem\": ", *worked.Problem);
    } else {
      out += ", \"results\": {\"problem\": null";
    }
    out += ", \"constants\": {";
    for (std::size_t i = 0; i < worked.Constants.size(); ++i) {
      text(i > 0 ? ", " : "", worked.Constants[i].Symbol);
      number(": ", worked.Constants[i].Value);
    }
    out += "}, \"columns\": {";
    for (std::size_t i = 0; i < worked.Columns.size(); ++i) {
      text(i > 0 ? ", " : "", worked.Columns[i].Key);
      numbers(": ", worked.Columns[i].Values);
    }
    out += "}, \"quantities\": {";
    for (std::size_t i = 0; i < worked.Quantities.size(); ++i) {
      const results::Quantity& q = worked.Quantities[i];
      const results::RoundedResult r = results::Rounded(q, results_->Conventions, results_->Separator);
      text(i > 0 ? ", " : "", q.Key);
      text(": {\"symbol\": ", q.Symbol);
      text(", \"unit\": ", q.Unit);
      numbers(", \"values\": ", q.Values);
      number(", \"value\": ", q.Value);
      number(", \"S\": ", q.S);
      number(", \"random\": ", q.Random);
      number(", \"theta\": ", q.Theta);
      number(", \"error\": ", q.Error);
      number(", \"relative\": ", q.Relative);
      text(", \"rounded\": {\"value\": ", r.ValueText);
      text(", \"error\": ", r.ErrorText);
      text(", \"relative_percent\": ", r.RelativeText);
      if (q.Reported) {
        text("}, \"final_line\": ", results::FinalLine(q, r, results_->Conventions, results_->Separator));
      } else {
        out += "}, \"final_line\": null";
      }
      out += "}";
    }
    out += "}}";
  }

  const LabTableDefinition& lab_;
  const ResultsContext* results_;
};

}  // namespace

results::LabResults WorkedResultsOf(const ResultsContext& context, const ClickOutcome& outcome) {
  if (outcome.Error) {
    results::LabResults none;
    none.Problem = "the program shows no table: " + *outcome.Error;
    return none;
  }
  return results::WorkedResults(context.Lab, outcome.Table, context.Conventions);
}

std::unique_ptr<KeyWriter> MakeKeyWriter(OutputFormat format, const LabTableDefinition& lab,
                                         const ResultsContext* results, bool excelCsv) {
  if (format == OutputFormat::Csv && excelCsv) {
    return std::make_unique<SeparatedValuesWriter>(lab, ExcelCsvLine, results, true);
  }
  switch (format) {
    case OutputFormat::Text: return std::make_unique<TextWriter>(lab, results);
    case OutputFormat::Tsv: return std::make_unique<SeparatedValuesWriter>(lab, TsvLine, results);
    case OutputFormat::Csv: return std::make_unique<SeparatedValuesWriter>(lab, CsvLine, results);
    case OutputFormat::Json: return std::make_unique<JsonWriter>(lab, results);
    case OutputFormat::Html: return MakeHtmlKeyWriter(lab, *results);
    case OutputFormat::Xlsx: break;  // a workbook, not a text (spreadsheet_key.h)
  }
  return nullptr;
}

}  // namespace physlabs::labkey
