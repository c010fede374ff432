// SPDX-License-Identifier: GPL-3.0-or-later
// The identification window of the photocell lab: the record-book one.
#include "photocell_lab.h"
#include "record_book_form1.h"

namespace physlabs::photocell {

Form1Spec Form1() { return RecordBookForm1(); }

}  // namespace physlabs::photocell
