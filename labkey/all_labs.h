// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

#include "lab_definition.h"

namespace physlabs::labkey {

// The four labs, as their programs define them.
std::span<const LabDefinition* const> AllLabs();

}  // namespace physlabs::labkey
