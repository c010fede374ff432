// SPDX-License-Identifier: GPL-3.0-or-later
// Laboratory work No. 6, the photocurrent of a vacuum photocell: its table.
#pragma once

#include "lab_table_definition.h"

namespace physlabs::photocell {

// Five measurements of the voltage U (the record-book number N as volts, a single digit read
// as ten times itself), the distance l = 3..7 cm and the photocurrent I = 7.98 (U + k) / l²,
// with k = 0..6 from the column's draw. Takes one draw per column. Fails in column 1 when
// the text is not a number (EConvertError) or when U leaves the 64-bit range (EOverflow).
void GenerateTable(const std::string& text, TRand& rand, TLabTable& table, const LabContext& context);

// The table's rows, as GenerateTable writes them and the worked results read them:
// the voltage U, the distance l, the photocurrent I.
inline constexpr int kVoltageRow = 1;
inline constexpr int kDistanceRow = 2;
inline constexpr int kCurrentRow = 3;

const LabTableDefinition& Table();

}  // namespace physlabs::photocell
