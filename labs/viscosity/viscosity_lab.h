// SPDX-License-Identifier: GPL-3.0-or-later
// Laboratory work No. 2: the viscosity of oil by the Stokes method.
#pragma once

#include <span>

#include "lab_definition.h"
#include "viscosity_table.h"

namespace physlabs::viscosity {

// The identification window (Unit1) and the lab window (Unit2).
Form1Spec Form1();
Form2Spec Form2();

// The table and both windows.
const LabDefinition& Lab();

// The apparatus picture, a 623 x 577 24-bit Windows bitmap compiled into the program.
std::span<const unsigned char> Picture();

// The application icon, a 256 x 256 PNG compiled into the program.
std::span<const unsigned char> Icon();

}  // namespace physlabs::viscosity
