// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the lab window's grid: 6 columns x 4 rows, addressed [column][row].
// Row 0 holds the measurement headers, column 0 the row labels; [0][0] stays empty.
#pragma once

#include <array>
#include <string>

namespace physlabs {

struct TLabTable {
  static constexpr int kColumns = 6;
  static constexpr int kRows = 4;
  static constexpr int kMeasurements = 5;  // columns 1..5

  std::array<std::array<std::string, kRows>, kColumns> Cells;

  friend bool operator==(const TLabTable&, const TLabTable&) = default;
};

// Header cell of measurement c: five blanks and its number, "     3".
std::string MeasurementHeader(int column);

// A value cell: three blanks and the value's text, "   39,02".
std::string ValueCell(const std::string& text);

// A cell's text without its leading blanks: "   39,02" -> "39,02".
std::string CellValue(const std::string& cell);

// The whole grid as tab-separated lines, row by row, header row and column included, each
// cell without its leading blanks: what a spreadsheet takes from the clipboard.
std::string TableAsTabSeparatedText(const TLabTable& table);

}  // namespace physlabs
