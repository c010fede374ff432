// SPDX-License-Identifier: GPL-3.0-or-later
// Everything in which the programs differ: a lab's table part (what the answer key uses too)
// and its windows' part (what only the programs' windows use).
#pragma once

#include "lab_table_definition.h"
#include "lab_windows_definition.h"

namespace physlabs {

struct LabDefinition {
  LabTableDefinition Table;
  LabWindowsDefinition Windows;
};

}  // namespace physlabs
