// SPDX-License-Identifier: GPL-3.0-or-later
#include "roster_list.h"

#include <algorithm>

#include "check_reading.h"
#include "failure.h"
#include "report_columns.h"

namespace physlabs::labkey {
namespace {

bool IsBlank(const std::string& field) { return field.find_first_not_of(" \t") == std::string::npos; }

// The separator of a CSV roster's header and its identification's column, where the first line
// is one.
struct CsvHeader {
  char Separator = ',';
  std::size_t Identification = 0;
  std::vector<std::string> Fields;
};

std::optional<CsvHeader> CsvHeaderOf(const std::string& line) {
  for (const char separator : {'\t', ';', ','}) {
    CsvHeader header{separator, 0, SplitFields(line, separator)};
    if (header.Fields.size() < 2) continue;
    const std::optional<ReportColumnMap> map =
        ReportColumnMap::Find(header.Fields, {ReportColumnsOf("", {}).front()});
    if (!map) continue;
    header.Identification = *map->IndexOf("identification");
    return header;
  }
  return std::nullopt;
}

}  // namespace

RosterList ReadRosterList(std::string_view text, const LineDecoder& decoder, const std::string& source) {
  std::string_view rest = text;
  if (decoder.IsUtf8() && rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
  std::string first;
  std::size_t number = 0;
  // The first line that is not empty tells a CSV roster from a plain one.
  while (!rest.empty()) {
    ++number;
    const std::string_view line = TakeLine(rest);
    if (line.empty()) continue;
    if (!decoder.Decode(line, first)) break;  // a plain list, which names the line
    const std::optional<CsvHeader> header = CsvHeaderOf(first);
    if (!header) break;
    RosterList list;
    std::vector<std::size_t> kept;  // the header's columns with names, the identification's aside
    for (std::size_t c = 0; c < header->Fields.size(); ++c) {
      if (c == header->Identification || IsBlank(header->Fields[c])) continue;
      kept.push_back(c);
      list.Columns.push_back(header->Fields[c]);
    }
    std::string decoded;
    while (!rest.empty()) {
      ++number;
      const std::string_view raw = TakeLine(rest);
      if (!decoder.Decode(raw, decoded)) {
        throw Failure("line " + std::to_string(number) + " of " + source + " is not valid " +
                      (decoder.IsUtf8() ? std::string("UTF-8") : decoder.Encoding()));
      }
      const std::vector<std::string> fields = SplitFields(decoded, header->Separator);
      if (std::all_of(fields.begin(), fields.end(), IsBlank)) continue;  // an empty row
      if (header->Identification >= fields.size() || fields[header->Identification].empty()) continue;
      list.Names.push_back(fields[header->Identification]);
      std::vector<std::string>& others = list.Others.emplace_back();
      for (const std::size_t c : kept) others.push_back(c < fields.size() ? fields[c] : std::string());
    }
    return list;
  }
  return RosterList{SplitIdentifications(text, decoder, source).Identifications, {}, {}};
}

}  // namespace physlabs::labkey
