// SPDX-License-Identifier: GPL-3.0-or-later
// Laboratory work No. 5, the path of a ray through a plane-parallel plate: its table.
#pragma once

#include "extended.h"
#include "lab_table_definition.h"

namespace physlabs::plate {

// Five measurements from the record-book number N: the thickness d (N itself when N > 5,
// the square of N otherwise, plus hundredths), the upper mark h1 (a tenth of N plus
// hundredths) and the lower mark h2 = d / y + h1 with y one of 1.5, 1.51, 1.6, 1.61.
// Takes four draws per column. Throws EConvertError for a text that is not a number and
// EOverflow for an N beyond the 64-bit range.
void GenerateTable(const std::string& text, TRand& rand, TLabTable& table, const LabContext& context);

// The square of x as the runtime's pow(x, 2) yields it, at extended precision. Where it
// overflows it shows "pow: OVERFLOW error" through `mathErrors` and gives +infinity.
Extended PowSquare(double x, MathErrorSink& mathErrors);

// The table's rows, as GenerateTable writes them and the worked results read them:
// the thickness d, the upper mark h1, the lower mark h2.
inline constexpr int kThicknessRow = 1;
inline constexpr int kUpperMarkRow = 2;
inline constexpr int kLowerMarkRow = 3;

const LabTableDefinition& Table();

}  // namespace physlabs::plate
