// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_reading.h"

#include <algorithm>
#include <functional>

#include "utf8.h"

namespace physlabs::labkey {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of a thousands separator at the start of `text`: a blank, U+00A0 (no-break
// space), U+202F (narrow no-break space) or U+2009 (thin space); 0 for none.
std::size_t GroupSeparatorLength(std::string_view text) {
  if (text.starts_with(' ')) return 1;
  for (const std::string_view blank : {"\u00A0", "\u202F", "\u2009"}) {
    if (text.starts_with(blank)) return blank.size();
  }
  return 0;
}

bool IsBlankField(const std::string& field) {
  return std::all_of(field.begin(), field.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// A separator that stands in the line outside quotes.
bool HasSeparator(std::string_view line, char separator) {
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == separator && !quoted) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> SplitFields(std::string_view line, char separator) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == separator) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::optional<results::DecimalReading> ReadReportedNumber(std::string_view text) {
  if (const auto plain = results::ReadDecimal(text)) return plain;
  // Blanks around the number are ReadDecimal's; only those inside are looked at here.
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string joined;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) joined += text[i++];
  std::size_t group = 0, groups = 0;
  while (i < text.size()) {
    if (IsDigit(text[i])) {
      joined += text[i++];
      ++group;
      continue;
    }
    const std::size_t blank = GroupSeparatorLength(text.substr(i));
    if (blank == 0) break;
    // Every group after a separator has three digits, the first one to three.
    if (group == 0 || group > 3 || (groups > 0 && group != 3)) return std::nullopt;
    ++groups;
    group = 0;
    i += blank;
  }
  if (groups == 0 || group != 3) return std::nullopt;
  joined += text.substr(i);
  return results::ReadDecimal(joined);
}

std::string EscapedBytes(std::string_view raw) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  while (!raw.empty()) {
    const std::size_t length = Utf8CharacterLength(raw);
    if (length > 0) {
      out.append(raw.substr(0, length));
      raw.remove_prefix(length);
      continue;
    }
    const auto byte = static_cast<unsigned char>(raw.front());
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
    raw.remove_prefix(1);
  }
  return out;
}

void ReadFields(ReportLine& line, const LineDecoder& decoder, char separator) {
  std::string text;
  line.Decoded = decoder.Decode(line.Raw, text);
  // Undecodable bytes are shown as they are, so the teacher can find the line.
  if (!line.Decoded) text = EscapedBytes(line.Raw);
  line.Fields = SplitFields(text, separator);
}

ReportLines ReadReportLines(std::string_view input, const LineDecoder& decoder, const std::vector<ReportColumn>& columns,
                            FieldsRead fields) {
  if (decoder.IsUtf8() && input.starts_with("\xEF\xBB\xBF")) input.remove_prefix(3);
  ReportLines read;
  bool first = true;
  std::string text;
  for (std::size_t number = 1; !input.empty(); ++number) {
    ReportLine line{number, TakeLine(input)};
    // ";;;" of an empty spreadsheet row, whichever the file's separator. The separators and
    // blanks are the same bytes in every encoding that a report may come in, so the line's
    // own bytes tell.
    if (line.Raw.find_first_not_of(" \t,;") == std::string_view::npos) continue;
    if (first) {
      first = false;
      const bool decoded = decoder.Decode(line.Raw, text);
      if (!decoded) text = EscapedBytes(line.Raw);
      read.Separator = HasSeparator(text, '\t') ? '\t' : HasSeparator(text, ';') ? ';' : ',';
      const std::vector<std::string> cells = SplitFields(text, read.Separator);
      const auto values = cells.begin() + std::min<std::size_t>(1, cells.size());
      const bool header = decoded && std::any_of(values, cells.end(), std::not_fn(IsBlankField)) &&
                          std::none_of(values, cells.end(), [](const std::string& cell) {
                            return ReadReportedNumber(cell).has_value();
                          });
      if (header) {
        read.Columns = ReportColumnMap::Find(cells, columns);
        continue;
      }
    }
    read.Lines.push_back(line);
  }
  if (fields == FieldsRead::Now) {
    for (ReportLine& line : read.Lines) ReadFields(line, decoder, read.Separator);
  }
  return read;
}

ColumnFields FieldsByColumn(const ReportLines& lines, const ReportLine& line, const std::vector<ReportColumn>& columns) {
  ColumnFields by;
  if (lines.Columns) {
    for (const ReportColumn& column : columns) {
      const std::optional<std::size_t> at = lines.Columns->IndexOf(column.Key);
      by.Fields.push_back(at && *at < line.Fields.size() ? line.Fields[*at] : std::string());
    }
    return by;
  }
  const std::size_t expected =
      std::count_if(columns.begin(), columns.end(), [](const ReportColumn& column) { return column.Required; });
  by.Fields = line.Fields;
  // The empty column that a spreadsheet writes after the last one.
  if (by.Fields.size() == expected + 1 && IsBlankField(by.Fields.back())) by.Fields.pop_back();
  if (by.Fields.size() != expected && by.Fields.size() != 1) {
    std::string names;
    for (std::size_t i = 0; i < expected; ++i) names += (i > 0 ? ", " : "") + columns[i].Key;
    by.Problem = std::to_string(line.Fields.size()) + " columns instead of " + std::to_string(expected) + " (" + names + ")";
  }
  by.Fields.resize(columns.size());
  return by;
}

}  // namespace physlabs::labkey
