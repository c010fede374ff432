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

namespace physlabs::labkey {

struct ReportLine {
  std::size_t Number = 0;           // from 1
  std::vector<std::string> Fields;  // the identification first
  bool Decoded = true;              // false: not valid in the input's encoding, its bytes escaped
};

struct ReportLines {
  std::vector<ReportLine> Lines;  // the header and the empty rows left out
  char Separator = ',';
};

// The separator is the first line's: a tab or a semicolon outside quotes, else the comma.
// The first line that is not empty is a header when none of its value columns is a number.
ReportLines ReadReportLines(std::string_view input, const LineDecoder& decoder);

// The fields of one line, quotes as spreadsheets write them.
std::vector<std::string> SplitFields(std::string_view line, char separator);

// A reported number: as ReadDecimal, and blanks or no-break spaces between groups of three
// digits of its whole part (14 040, 1 234 567,8).
std::optional<results::DecimalReading> ReadReportedNumber(std::string_view text);

// The line with each byte that is not part of a valid UTF-8 character written as \xNN.
std::string EscapedBytes(std::string_view raw);

}  // namespace physlabs::labkey
