// SPDX-License-Identifier: GPL-3.0-or-later
// Laboratory work No. 5: the path of a ray through a plane-parallel plate.
#pragma once

#include <span>

#include "extended.h"
#include "lab_definition.h"

namespace physlabs::plate {

// The identification window (Unit1) and the lab window (Unit2).
Form1Spec Form1();
Form2Spec Form2();

// Five measurements from the record-book number N: the thickness d (N itself when N > 5,
// the square of N otherwise, plus hundredths), the upper mark h1 (a tenth of N plus
// hundredths) and the lower mark h2 = d / y + h1 with y one of 1.5, 1.51, 1.6, 1.61.
// Takes four draws per column. Throws EConvertError for a text that is not a number and
// EOverflow for an N beyond the 64-bit range.
void GenerateTable(const std::string& text, TRand& rand, TLabTable& table, const LabContext& context);

// The square of x as the runtime's pow(x, 2) yields it, at extended precision. Where it
// overflows it shows "pow: OVERFLOW error" through `mathErrors` and gives +infinity.
Extended PowSquare(double x, MathErrorSink& mathErrors);

const LabDefinition& Lab();

// The apparatus picture, a 625 x 525 baseline JPEG compiled into the program.
std::span<const unsigned char> Picture();

// The application icon, a 256 x 256 PNG compiled into the program.
std::span<const unsigned char> Icon();

}  // namespace physlabs::plate
