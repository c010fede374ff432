// SPDX-License-Identifier: GPL-3.0-or-later
// The identification window of the labs that take the last two digits of the record-book
// number (plate, photocell).
#pragma once

#include "lab_windows_definition.h"

namespace physlabs {

Form1Spec RecordBookForm1();

}  // namespace physlabs
