// SPDX-License-Identifier: GPL-3.0-or-later
// The worked results that a report of the plate lab reaches from its table.
#pragma once

#include "lab_results.h"

namespace physlabs::plate {

const results::LabResultsDefinition& Results();

}  // namespace physlabs::plate
