// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"

#include "desktop.h"

namespace physlabs {

// Turns label definitions and colours into Qt widget state, with colours going through a copy of
// the widget's palette that is then set back. A palette colour alone does not make a child widget
// paint its background, so the automatic fill is switched on too.
void SetBackground(QWidget& widget, const QColor& colour) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, colour);
  widget.setPalette(palette);
  widget.setAutoFillBackground(true);
}

QLabel* CreateLabel(const LabelSpec& definition, const char* name, QWidget* parent, QPoint origin) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setText(QString::fromStdString(definition.Text));
  label->setFont(ToQFont(definition.Font));
  label->setContentsMargins(0, 0, 0, 0);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, ToQColor(definition.Font.Colour));
  if (definition.Background) palette.setColor(QPalette::Window, ToQColor(*definition.Background));
  label->setPalette(palette);
  // A transparent label shows its parent, even where a background colour was set above.
  label->setAutoFillBackground(!definition.Transparent);
  label->move(origin + QPoint(definition.Bounds.Left, definition.Bounds.Top));
  // Measures the text in its font, so both must be set by now; the defined width and height are
  // then ignored.
  if (definition.AutoSize) {
    label->adjustSize();
  } else {
    label->resize(definition.Bounds.Width, definition.Bounds.Height);
  }
  return label;
}

}  // namespace physlabs
