// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

#include "lab_table_definition.h"

namespace physlabs {

// The table of every lab, in the order of the list of labs; the library lab_tables.
std::span<const LabTableDefinition* const> AllLabTables();

}  // namespace physlabs
