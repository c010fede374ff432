// SPDX-License-Identifier: GPL-3.0-or-later
// A lab's table part: its name, how it identifies the student, the grid's row labels and
// first-column width, and its one operation GenerateTable. It is all that the answer key, the
// fuzzers and a web page's core need of a lab; it holds no picture, icon or font.
#pragma once

#include <array>
#include <string>

#include "lab_context.h"
#include "lab_table.h"
#include "trand.h"

namespace physlabs {

// Writes, for c = 1..5 in order, the header cell [c][0] and the column's value cells.
// May throw EConvertError or an EMathError; the cells written before the failure stay.
using GenerateTableFunction = void (*)(const std::string& text, TRand& rand, TLabTable& table,
                                       const LabContext& context);

// How a lab identifies the student.
enum class Identification { SurnameAndName, RecordBookDigits };

struct LabTableDefinition {
  std::string Name;                        // the program's name: "cylinder", "viscosity", ...
  physlabs::Identification Identification = Identification::SurnameAndName;
  std::array<std::string, 3> RowLabels;    // cells [0][1], [0][2], [0][3]
  int FirstColumnWidth = 190;              // pixels
  GenerateTableFunction GenerateTable = nullptr;
  // Rows whose cells hold a fixed text of the program, not a number in the locale's form (the
  // cylinder's density "8,9" in every locale): a spreadsheet keeps them as text.
  std::array<bool, 3> FixedTextRows{};
};

// The row labels into column 0, as the lab window's creation writes them.
void WriteRowLabels(const LabTableDefinition& lab, TLabTable& table);

}  // namespace physlabs
