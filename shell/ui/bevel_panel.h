// SPDX-License-Identifier: GPL-3.0-or-later
// The bevelled panel: a sunken single border, a raised outer bevel, a flat border and a
// lowered inner bevel, each drawn as rings of one-pixel lines.
#pragma once

#include <QWidget>

#include "lab_windows_definition.h"

namespace physlabs {

class TPanel : public QWidget {
 public:
  TPanel(const PanelSpec& definition, QWidget* parent);

  // Where a child at (left, top) of the panel's client area stands in the widget: the single
  // border takes two pixels on each side.
  QPoint ClientOrigin() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PanelSpec definition_;
};

}  // namespace physlabs
