// SPDX-License-Identifier: GPL-3.0-or-later
// The identification window of the plate lab: the record-book one.
#include "plate_lab.h"
#include "record_book_form1.h"

namespace physlabs::plate {

Form1Spec Form1() { return RecordBookForm1(); }

}  // namespace physlabs::plate
