// SPDX-License-Identifier: GPL-3.0-or-later
#include "all_labs.h"

#include "cylinder_lab.h"
#include "photocell_lab.h"
#include "plate_lab.h"
#include "viscosity_lab.h"

namespace physlabs::labkey {

// Gathers the separately defined labs into one fixed-order list, holding their addresses rather
// than copies.
std::span<const LabDefinition* const> AllLabs() {
  // Static because the returned span only points into this array.
  static const LabDefinition* const labs[] = {&cylinder::Lab(), &viscosity::Lab(), &plate::Lab(),
                                              &photocell::Lab()};
  return labs;
}

}  // namespace physlabs::labkey
