// SPDX-License-Identifier: GPL-3.0-or-later
// Places for assistive tools, in the screen's own pixels.
//
// A magnifier that follows the focus, or a screen reader's highlight, takes the positions and
// sizes that a program reports over the accessibility bus as the screen's pixels. Qt's widgets
// report Qt's device-independent pixels, which a screen scaled to 150 % or 200 % shrinks by
// that factor, and Qt's bus adaptor passes them on as they are.
#pragma once

#include <QAccessibleInterface>
#include <QPoint>
#include <QRect>

class QWidget;

namespace physlabs {

// A rectangle of Qt's global coordinates, on the screen of `widget`, in that screen's pixels;
// and back for a point.
QRect ToScreenPixels(const QRect& rect, const QWidget& widget);
QPoint FromScreenPixels(QPoint point, const QWidget& widget);

// Qt's own interface of `object`, a widget, reporting its rectangle, its characters' and the
// point under a tool's pointer in the screen's pixels; null for what is not a widget or what
// Qt gives no interface. For an accessibility factory: Qt's interface is made by asking Qt for
// it while this factory stands aside for `object` alone.
QAccessibleInterface* InScreenPixels(QObject* object);

}  // namespace physlabs
