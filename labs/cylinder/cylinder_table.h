// SPDX-License-Identifier: GPL-3.0-or-later
// Laboratory work No. 1, the mass of a body of cylindrical shape: its table.
#pragma once

#include "lab_table_definition.h"

namespace physlabs::cylinder {

// Five measurements of the length h and the diameter d, both K millimetres plus a scatter of
// tenths and hundredths; the density is 8,9 in every column. Takes two draws per column.
void GenerateTable(const std::string& text, TRand& rand, TLabTable& table, const LabContext& context);

// The table's rows, as GenerateTable writes them and the worked results read them:
// the length h, the diameter d, the density ρ.
inline constexpr int kLengthRow = 1;
inline constexpr int kDiameterRow = 2;
inline constexpr int kDensityRow = 3;

const LabTableDefinition& Table();

}  // namespace physlabs::cylinder
