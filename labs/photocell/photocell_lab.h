// SPDX-License-Identifier: GPL-3.0-or-later
// Laboratory work No. 6: the photocurrent of a vacuum photocell.
#pragma once

#include <span>

#include "lab_definition.h"
#include "photocell_table.h"

namespace physlabs::photocell {

// The identification window (Unit1) and the lab window (Unit2).
Form1Spec Form1();
Form2Spec Form2();

// The table and both windows.
const LabDefinition& Lab();

// The set-up picture, a 660 x 578 baseline JPEG compiled into the program.
std::span<const unsigned char> Picture();

// The application icon, a 256 x 256 PNG compiled into the program.
std::span<const unsigned char> Icon();

}  // namespace physlabs::photocell
