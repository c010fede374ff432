// SPDX-License-Identifier: GPL-3.0-or-later
// Laboratory work No. 2, the viscosity of oil by the Stokes method: its table.
#pragma once

#include "lab_table_definition.h"

namespace physlabs::viscosity {

// Five measurements of the ball's diameter D (1,5 to 1,56 mm), the distance L between the
// marks (K cm in every column) and the time t of the fall (6,15 L / D² s plus a scatter of
// hundredths). Takes two draws per column, D's before t's.
void GenerateTable(const std::string& text, TRand& rand, TLabTable& table, const LabContext& context);

// The table's rows, as GenerateTable writes them and the worked results read them:
// the ball's diameter D, the distance L between the marks, the fall time t.
inline constexpr int kBallDiameterRow = 1;
inline constexpr int kMarkDistanceRow = 2;
inline constexpr int kFallTimeRow = 3;

const LabTableDefinition& Table();

}  // namespace physlabs::viscosity
