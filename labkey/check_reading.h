// SPDX-License-Identifier: GPL-3.0-or-later
// The reported results as a real gradebook holds them: saved from a spreadsheet as csv with
// commas or semicolons, or pasted from it with tabs; a header line in any language; empty
// rows; numbers with a decimal comma and blanks between the thousands.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decimal_text.h"
#include "identification_list.h"
#include "report_columns.h"

namespace physlabs::labkey {

struct ReportLine {
  std::size_t Number = 0;           // from 1
  std::string_view Raw;             // the line's bytes, of the input
  // By ReadFields:
  std::vector<std::string> Fields;  // the identification first
  bool Decoded = true;              // false: not valid in the input's encoding, its bytes escaped
};

struct ReportLines {
  std::vector<ReportLine> Lines;  // the header and the empty rows left out
  char Separator = ',';
  std::optional<ReportColumnMap> Columns;  // where a header names the columns
};

// The lines of `input` (which they view), each read into its fields, or with Later only cut, so
// that each can be read (by ReadFields) where it is graded. The separator is the first line's:
// a tab or a semicolon outside quotes, else the comma. The first line that is not empty is a
// header when none of its value columns is a number; where it names `columns`, the lines are
// read by those names.
enum class FieldsRead { Now, Later };
ReportLines ReadReportLines(std::string_view input, const LineDecoder& decoder, const std::vector<ReportColumn>& columns,
                            FieldsRead fields = FieldsRead::Now);

// The line's fields and whether it is valid in the decoder's encoding.
void ReadFields(ReportLine& line, const LineDecoder& decoder, char separator);

// A line's fields in the order of `columns`: by the header's names, blank where the line ends
// before a named column; without them, as the line gives them (the identification, then each
// result's value and error), a blank column at its end left out, and none of the optional
// columns. The problem of a line whose columns are not those.
struct ColumnFields {
  std::vector<std::string> Fields;
  std::optional<std::string> Problem;  // "4 columns instead of 3 (identification, m, m error)"
};
ColumnFields FieldsByColumn(const ReportLines& lines, const ReportLine& line, const std::vector<ReportColumn>& columns);

// The fields of one line, quotes as spreadsheets write them.
std::vector<std::string> SplitFields(std::string_view line, char separator);

// A reported number: as ReadDecimal, and blanks or no-break spaces between groups of three
// digits of its whole part (14 040, 1 234 567,8).
std::optional<results::DecimalReading> ReadReportedNumber(std::string_view text);

// The line with each byte that is not part of a valid UTF-8 character written as \xNN.
std::string EscapedBytes(std::string_view raw);

}  // namespace physlabs::labkey
