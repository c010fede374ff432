// SPDX-License-Identifier: GPL-3.0-or-later
#include "lab_table.h"

#include "float_to_str.h"

namespace physlabs {

// Pads the texts of grid cells with leading blanks, which CellValue strips again when the grid is
// exported.
std::string MeasurementHeader(int column) { return "     " + IntToStr(column); }

std::string ValueCell(const std::string& text) { return "   " + text; }

std::string CellValue(const std::string& cell) {
  const auto first = cell.find_first_not_of(' ');
  // An empty or all-blank cell gives an empty field, so each exported line still has its five
  // tabs.
  return first == std::string::npos ? std::string() : cell.substr(first);
}

std::string TableAsTabSeparatedText(const TLabTable& table) {
  std::string text;
  for (int row = 0; row < TLabTable::kRows; ++row) {
    for (int column = 0; column < TLabTable::kColumns; ++column) {
      if (column > 0) text += '\t';
      text += CellValue(table.Cells[column][row]);
    }
    text += '\n';
  }
  return text;
}

}  // namespace physlabs
