// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told of the windows.
//
// The results grid is a table of 4 rows and 6 columns whose cells
// hold the texts of the TLabTable, leading blanks included, with row 0 as the column headers
// and column 0 as the row headers. The grid's Qt headers stay hidden (they would change the
// look), so Qt's own item-view interface would report no headers at all.
#pragma once

#include <QAccessibleInterface>

namespace physlabs {

// The windows are plain widgets, which Qt would report as mere fillers: they are reported as
// frames, so that a reader announces a window's caption when it becomes active.
//
// Installs the factory of these interfaces; safe to call repeatedly.
void InstallAccessibility();

}  // namespace physlabs
