// SPDX-License-Identifier: GPL-3.0-or-later
// The identification field's accessible interface, for the windows' accessibility factory.
#pragma once

#include <QAccessibleInterface>

namespace physlabs {

class TIdentificationField;

QAccessibleInterface* NewFieldAccessible(TIdentificationField* field);

}  // namespace physlabs
