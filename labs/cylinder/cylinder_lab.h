// SPDX-License-Identifier: GPL-3.0-or-later
// Laboratory work No. 1: the mass of a body of cylindrical shape.
#pragma once

#include <span>

#include "cylinder_table.h"
#include "lab_definition.h"

namespace physlabs::cylinder {

// The identification window (Unit1) and the lab window (Unit2).
Form1Spec Form1();
Form2Spec Form2();

// The table and both windows.
const LabDefinition& Lab();

// The apparatus picture, a 1280 x 770 baseline JPEG compiled into the program.
std::span<const unsigned char> Picture();

// The application icon, a 256 x 256 PNG compiled into the program.
std::span<const unsigned char> Icon();

}  // namespace physlabs::cylinder
