#include "controls.h"

#include "desktop.h"

namespace physlabs {

void SetBackground(QWidget& widget, const QColor& colour) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, colour);
  widget.setPalette(palette);
  widget.setAutoFillBackground(true);
}

QLabel* CreateLabel(const LabelSpec& spec, const char* name, QWidget* parent, QPoint origin) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setText(QString::fromStdString(spec.Text));
  label->setFont(ToQFont(spec.Font));
  label->setContentsMargins(0, 0, 0, 0);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, ToQColor(spec.Font.Colour));
  if (spec.Background) palette.setColor(QPalette::Window, ToQColor(*spec.Background));
  label->setPalette(palette);
  label->setAutoFillBackground(!spec.Transparent);
  label->move(origin + QPoint(spec.Bounds.Left, spec.Bounds.Top));
  if (spec.AutoSize) {
    label->adjustSize();
  } else {
    label->resize(spec.Bounds.Width, spec.Bounds.Height);
  }
  return label;
}

}  // namespace physlabs
