// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop.h"

#include "font_substitutes.h"

namespace physlabs {

// Converts the lab data's fonts, colours and window bounds into Qt's types, with font heights in
// pixels, so that the screen's resolution in dots per inch does not rescale them.
QFont ToQFont(const FontSpec& font) {
  const FontSubstitute mapped = SubstituteFor(font.Family);
  QFont result(QString::fromStdString(mapped.Family));
  result.setPixelSize(font.PixelHeight);
  result.setWeight(mapped.Heaviest ? QFont::Black : font.Bold ? QFont::Bold : QFont::Normal);
  result.setItalic(font.Italic);
  result.setStyleStrategy(QFont::PreferAntialias);
  return result;
}

QColor ToQColor(Colour colour) { return QColor(colour.Red, colour.Green, colour.Blue); }

QRect ClientRectOf(const Bounds& outer) {
  // The caption counts once, at the top, but the border on both sides.
  return QRect(outer.Left + kFrameBorder, outer.Top + kCaptionHeight + kFrameBorder,
               outer.Width - 2 * kFrameBorder, outer.Height - kCaptionHeight - 2 * kFrameBorder);
}

}  // namespace physlabs
