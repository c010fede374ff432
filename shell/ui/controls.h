// SPDX-License-Identifier: GPL-3.0-or-later
// Controls built from the lab data, shared by both windows.
#pragma once

#include <QLabel>
#include <QPoint>
#include <QWidget>

#include "lab_windows_definition.h"

namespace physlabs {

// Gives a window or panel its background colour.
void SetBackground(QWidget& widget, const QColor& colour);

// A label at `origin` + its position; sized to its text when AutoSize is on.
QLabel* CreateLabel(const LabelSpec& definition, const char* name, QWidget* parent,
                    QPoint origin = {0, 0});

}  // namespace physlabs
