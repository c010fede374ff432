// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_box_reporter.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QStyle>

namespace physlabs {
namespace {

// A red disc with a white cross, drawn in the screen's pixels.
QPixmap DrawnErrorIcon(QSize size, qreal ratio) {
  QPixmap pixmap((QSizeF(size) * ratio).toSize());
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal side = size.width();
  painter.setPen(QPen(QColor(150, 0, 0), side / 24));
  painter.setBrush(QColor(220, 32, 32));
  painter.drawEllipse(QRectF(side * 0.06, side * 0.06, side * 0.88, side * 0.88));
  painter.setPen(QPen(Qt::white, side * 0.11, Qt::SolidLine, Qt::RoundCap));
  const qreal near = side * 0.34, far = side * 0.66;
  painter.drawLine(QPointF(near, near), QPointF(far, far));
  painter.drawLine(QPointF(near, far), QPointF(far, near));
  return pixmap;
}

// The error icon at the size the box shows it, for a screen of `ratio` device pixels a pixel.
// The style's icon holds 32 pixels only, which a screen at 200 % would enlarge into a blur;
// there the desktop's icon theme's scalable icon stands in, or, without one, the drawn icon.
QPixmap ErrorIcon(const QMessageBox& box, qreal ratio) {
  const QIcon style = box.style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box);
  const int metric = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
  const QSize size = style.actualSize(QSize(metric, metric));
  const QPixmap own = style.pixmap(size, ratio);
  if (own.devicePixelRatio() >= ratio) return own;
  if (QIcon::hasThemeIcon("dialog-error")) {
    const QPixmap themed = QIcon::fromTheme("dialog-error").pixmap(size, ratio);
    if (themed.devicePixelRatio() >= ratio) return themed;
  }
  return DrawnErrorIcon(size, ratio);
}

void ShowErrorBox(QWidget* owner, const std::string& caption, const std::string& text) {
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption),
                  QString::fromStdString(text), QMessageBox::Ok, owner);
  box.setTextFormat(Qt::PlainText);
  const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  // In the box's own icon label, so that the box is still of the critical kind.
  if (auto* icon = box.findChild<QLabel*>("qt_msgboxex_icon_label")) {
    icon->setPixmap(ErrorIcon(box, screen->devicePixelRatio()));
  }
  box.setWindowFlag(Qt::WindowStaysOnTopHint);  // above the identification window
  box.exec();
}

}  // namespace

void MessageBoxReporter::ShowError(const std::string& caption, const std::string& text) {
  ShowErrorBox(owner_, caption, text);
}

void MessageBoxReporter::ShowMathError(const std::string& caption, const std::string& text) {
  ShowErrorBox(owner_, caption, text);
}

}  // namespace physlabs
