// SPDX-License-Identifier: GPL-3.0-or-later
#include "bevel_panel.h"

#include <QPainter>

#include "desktop.h"

namespace physlabs {
namespace {

// Paints a panel's frame from the outside inwards: each drawing step takes the rectangle left by
// the one before and returns what remains inside its own rings. The origin for children counts the
// single border alone, not the bevels, so this width must equal the two one-pixel rings that the
// paint draws for it.
constexpr int kSingleBorderWidth = 2;

// `width` rings inward from `rect`, each with its top and left in one colour and its bottom
// and right in the other. Returns the rectangle left inside.
QRect DrawRings(QPainter& painter, QRect rect, const QColor& topLeft, const QColor& bottomRight,
                int width) {
  // Each ring takes two pixels off both dimensions, so a 5 x 5 rectangle holds rings of 5, 3 and 1
  // pixels, and a greater width draws no more.
  for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    // Drawn second, this colour takes the two corners that both pairs of lines share, bottom left
    // and top right.
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    rect.adjust(1, 1, -1, -1);
  }
  return rect;
}

QRect DrawBevel(QPainter& painter, QRect rect, Bevel bevel, int width) {
  using namespace system_colours;
  switch (bevel) {
    case Bevel::Raised: return DrawRings(painter, rect, kButtonHighlight, kButtonShadow, width);
    case Bevel::Lowered: return DrawRings(painter, rect, kButtonShadow, kButtonHighlight, width);
    // No bevel takes no pixels, so whatever is drawn next moves outwards by the bevel width.
    case Bevel::None: return rect;
  }
  return rect;
}

}  // namespace

TPanel::TPanel(const PanelSpec& definition, QWidget* parent) : QWidget(parent), definition_(definition) {
  setGeometry(definition.Bounds.Left, definition.Bounds.Top, definition.Bounds.Width, definition.Bounds.Height);
}

QPoint TPanel::ClientOrigin() const {
  const int border = definition_.SingleBorder ? kSingleBorderWidth : 0;
  return QPoint(border, border);
}

void TPanel::paintEvent(QPaintEvent*) {
  using namespace system_colours;
  QPainter painter(this);
  QRect rect = this->rect();
  painter.fillRect(rect, kButtonFace);
  if (definition_.SingleBorder) {  // sunken client edge
    rect = DrawRings(painter, rect, kButtonShadow, kButtonHighlight, 1);
    rect = DrawRings(painter, rect, kDarkShadow, kButtonFace, 1);
  }
  rect = DrawBevel(painter, rect, definition_.BevelOuter, definition_.BevelWidth);
  // The face colour is already there from the fill; this step matters for moving the inner bevel
  // inwards.
  rect = DrawRings(painter, rect, kButtonFace, kButtonFace, definition_.BorderWidth);
  DrawBevel(painter, rect, definition_.BevelInner, definition_.BevelWidth);
}

}  // namespace physlabs
