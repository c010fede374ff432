// SPDX-License-Identifier: GPL-3.0-or-later
#include "lab_table_definition.h"

namespace physlabs {

// Copies the three labels into grid rows 1 to 3, leaving [0][0] alone.
void WriteRowLabels(const LabTableDefinition& lab, TLabTable& table) {
  for (int row = 1; row < TLabTable::kRows; ++row) table.Cells[0][row] = lab.RowLabels[row - 1];
}

}  // namespace physlabs
