// SPDX-License-Identifier: GPL-3.0-or-later
// Laboratory work No. 5: the path of a ray through a plane-parallel plate.
#pragma once

#include <span>

#include "lab_definition.h"
#include "plate_table.h"

namespace physlabs::plate {

// The identification window (Unit1) and the lab window (Unit2).
Form1Spec Form1();
Form2Spec Form2();

// The table and both windows.
const LabDefinition& Lab();

// The apparatus picture, a 625 x 525 baseline JPEG compiled into the program.
std::span<const unsigned char> Picture();

// The application icon, a 256 x 256 PNG compiled into the program.
std::span<const unsigned char> Icon();

}  // namespace physlabs::plate
