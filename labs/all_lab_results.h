// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

#include "lab_results.h"

namespace physlabs {

// The working formula of every lab's report, in the order of the list of labs; the library
// lab_results.
std::span<const results::LabResultsDefinition* const> AllLabResults();

}  // namespace physlabs
