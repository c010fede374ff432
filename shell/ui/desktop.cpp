// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop.h"

#include <QHash>

namespace physlabs {
namespace {

struct FamilyMapping {
  QString Family;
  bool Heaviest = false;
};

FamilyMapping MapFamily(const std::string& family) {
  static const QHash<QString, FamilyMapping> mapping{
      {"MS Sans Serif", {"Liberation Sans"}},
      {"Arial", {"Liberation Sans"}},
      {"Arial Narrow", {"Liberation Sans Narrow"}},
      {"Arial Black", {"Liberation Sans", true}},
  };
  const QString name = QString::fromStdString(family);
  return mapping.value(name, FamilyMapping{name});
}

}  // namespace

QFont ToQFont(const FontSpec& font) {
  const FamilyMapping mapped = MapFamily(font.Family);
  QFont result(mapped.Family);
  result.setPixelSize(font.PixelHeight);
  result.setWeight(mapped.Heaviest ? QFont::Black : font.Bold ? QFont::Bold : QFont::Normal);
  result.setItalic(font.Italic);
  result.setStyleStrategy(QFont::PreferAntialias);
  return result;
}

QColor ToQColor(Colour colour) { return QColor(colour.Red, colour.Green, colour.Blue); }

QRect ClientRectOf(const Bounds& outer) {
  return QRect(outer.Left + kFrameBorder, outer.Top + kCaptionHeight + kFrameBorder,
               outer.Width - 2 * kFrameBorder, outer.Height - kCaptionHeight - 2 * kFrameBorder);
}

}  // namespace physlabs
