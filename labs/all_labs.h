// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

#include "lab_definition.h"

namespace physlabs {

// The whole definition of every lab, in the order of the list of labs; the library labs.
std::span<const LabDefinition* const> AllLabs();

}  // namespace physlabs
