// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

#include "lab_results.h"
#include "lab_table_definition.h"

namespace physlabs {

// A lab's parts for the answer key: its table and the working formula of its report, paired
// once by the build's list of labs.
struct LabParts {
  const LabTableDefinition* Table = nullptr;
  const results::LabResultsDefinition* Results = nullptr;
};

// Every lab's parts, in the order of the list of labs; the library lab_parts.
std::span<const LabParts> AllLabParts();

}  // namespace physlabs
