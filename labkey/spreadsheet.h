// SPDX-License-Identifier: GPL-3.0-or-later
// The key and the gradebook as a spreadsheet file (xlsx): sheets of a header row and one row
// per record, numbers as numbers that show the very digits of their text, other texts as
// text. No global state and no clock: the same sheets give the same bytes, here and in a
// WebAssembly build.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "format_settings.h"

namespace physlabs::labkey {

struct SpreadsheetCell {
  std::string Text;
  bool AlwaysText = false;  // a student's text, a fixed text of the program: never a number
};

struct SpreadsheetSheet {
  std::string Name;  // at most 31 characters, none of []:*?/\ (the format's rule)
  std::vector<std::string> Header;
  std::vector<std::vector<SpreadsheetCell>> Rows;

};

// A text of the key as the number it shows: its value and the number format that shows it
// with the same digits (decimals, trailing zeros, grouping and exponent). Nullopt for a text
// that is not a plain number in `format`'s separators, or whose digits a spreadsheet cannot
// keep (more than 15 significant digits, beyond the range of its numbers).
struct SpreadsheetNumber {
  double Value = 0;
  std::string NumberFormat;  // "0", "0.00", "#,##0.00", "0.0000E-0", ...
};
std::optional<SpreadsheetNumber> SpreadsheetNumberOf(const std::string& text, const TFormatSettings& format);

// Writes the workbook to the file `path`; `format` gives the separators of the cells' texts.
// Throws Failure "cannot write the spreadsheet: REASON".
void WriteSpreadsheet(const std::vector<SpreadsheetSheet>& sheets, const TFormatSettings& format,
                      const std::string& path);

}  // namespace physlabs::labkey
