// SPDX-License-Identifier: GPL-3.0-or-later
#include "key_writers.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "utf8.h"

namespace physlabs::labkey {
namespace {

// Control characters as escapes, so that no text of a student's can move a terminal's cursor
// or break a line: "\n", "\t", "\r", "\\" and "\u001b" for the others.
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

// The identification as the text form heads its record: quoted, when blanks at either end (or
// a quote at the start) would otherwise not be seen, so that the teacher sees why two keys of
// one name differ.
std::string ShownIdentification(const std::string& text) {
  constexpr std::string_view kNoBreakSpace = "\u00A0";
  const std::string_view t = text;
  const bool blankAtStart = t.starts_with(' ') || t.starts_with('\t') || t.starts_with(kNoBreakSpace);
  const bool blankAtEnd = t.ends_with(' ') || t.ends_with('\t') || t.ends_with(kNoBreakSpace);
  if (!t.empty() && !blankAtStart && !blankAtEnd && !t.starts_with('"')) return EscapedControls(text);
  std::string out = "\"";
  for (const char c : EscapedControls(text)) out += c == '"' ? std::string("\\\"") : std::string(1, c);
  return out + "\"";
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"') {
      out += "\\\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A spreadsheet runs a cell that starts with one of these as a formula; a student's text is
// data, so it gets the apostrophe that makes a spreadsheet keep it as text.
std::string SpreadsheetSafe(const std::string& input) {
  if (!input.empty() && std::string_view("=+-@\t\r").find(input.front()) != std::string_view::npos) {
    return "'" + input;
  }
  return input;
}

// The header line's column names: the identification, "<row label> <measurement>" for the 15
// values, row by row, then the error box's text and the notices.
std::vector<std::string> ColumnNames(const LabTableDefinition& lab) {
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

std::vector<std::string> RecordFields(const std::string& input, const ClickOutcome& outcome) {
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

class TextWriter final : public KeyWriter {
 public:
  explicit TextWriter(const LabTableDefinition& lab) : lab_(lab) {}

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
  }

 private:
  const LabTableDefinition& lab_;
};

// Tab-separated values: a tab, a line break or a backslash in a field is written as an escape.
void TsvLine(const std::vector<std::string>& fields, std::string& out) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += '\t';
    out += EscapedControls(fields[i]);
  }
  out += '\n';
}

// Comma-separated values as spreadsheets read them: a field with a comma, a quote or a line
// break is quoted, its quotes doubled. Lines end in CR LF.
void CsvLine(const std::vector<std::string>& fields, std::string& out) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    const std::string& field = fields[i];
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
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

// A header line naming the columns, then one line per identification.
class SeparatedValuesWriter final : public KeyWriter {
 public:
  using LineWriter = void (*)(const std::vector<std::string>& fields, std::string& out);
  SeparatedValuesWriter(const LabTableDefinition& lab, LineWriter line) : lab_(lab), line_(line) {}
  void Begin(std::string& out) const override { line_(ColumnNames(lab_), out); }
  void Record(std::size_t, const std::string& input, const ClickOutcome& outcome,
              std::string& out) const override {
    line_(RecordFields(input, outcome), out);
  }

 private:
  const LabTableDefinition& lab_;
  LineWriter line_;
};

// One array, an object per identification in input order; the cells [column][row] exactly as
// the grid holds them, leading blanks included, "" for a cell never written.
class JsonWriter final : public KeyWriter {
 public:
  explicit JsonWriter(const LabTableDefinition& lab) : lab_(lab) {}
  void Begin(std::string& out) const override { out += "["; }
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
    out += "]}";
  }
  void End(std::size_t records, std::string& out) const override {
    out += records > 0 ? "\n]\n" : "]\n";
  }

 private:
  const LabTableDefinition& lab_;
};

}  // namespace

std::unique_ptr<KeyWriter> MakeKeyWriter(OutputFormat format, const LabTableDefinition& lab) {
  switch (format) {
    case OutputFormat::Text: return std::make_unique<TextWriter>(lab);
    case OutputFormat::Tsv: return std::make_unique<SeparatedValuesWriter>(lab, TsvLine);
    case OutputFormat::Csv: return std::make_unique<SeparatedValuesWriter>(lab, CsvLine);
    case OutputFormat::Json: return std::make_unique<JsonWriter>(lab);
  }
  return nullptr;
}

}  // namespace physlabs::labkey
