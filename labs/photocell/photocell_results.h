// SPDX-License-Identifier: GPL-3.0-or-later
// The worked results that a report of the photocell lab reaches from its table.
#pragma once

#include "lab_results.h"

namespace physlabs::photocell {

const results::LabResultsDefinition& Results();

}  // namespace physlabs::photocell
