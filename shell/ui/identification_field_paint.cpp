// SPDX-License-Identifier: GPL-3.0-or-later
// The paint of a long text in the identification field: Qt's own paint of its line edit
// (Qt 6.4, qlineedit.cpp), step for step, except for the height of the text's ink, which Qt
// measures by laying out the whole text again on each paint. Here it is measured once a
// change, from each character of the text once: the same glyphs, so the same height (the
// text sits where Qt would set it) at the cost of one look at each character. The rest, the
// horizontal scroll that follows the cursor, the selection and the cursor, is Qt's, drawn
// from the layout that the field already keeps. With another Qt than 6.4, whose private
// parts may differ, the field is painted by Qt itself.
#include "identification_field.h"

#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtWidgets/private/qlineedit_p.h>
#include <vector>

namespace physlabs {
namespace {

// The text with each of its characters once, in the order of their first appearance.
QString EachCharacterOnce(const QString& text) {
  std::vector<bool> seen(0x110000);
  QString once;
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t code = text[i].unicode();
    qsizetype length = 1;
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      code = QChar::surrogateToUcs4(text[i], text[i + 1]);
      length = 2;
    }
    if (!seen[code]) {
      seen[code] = true;
      once.append(text.constData() + i, length);
    }
    i += length - 1;
  }
  return once;
}

}  // namespace

int TIdentificationField::InkHeight() {
  auto* d = static_cast<QLineEditPrivate*>(QObjectPrivate::get(this));
  const QString preedit = d->control->preeditAreaText();
  if (!inkHeightKnown_ || preedit != inkPreedit_) {
    inkHeight_ = fontMetrics().boundingRect(EachCharacterOnce(text() + preedit)).height();
    inkPreedit_ = preedit;
    inkHeightKnown_ = true;
  }
  return inkHeight_;
}

void TIdentificationField::PaintLongText(QPaintEvent*) {
  auto* d = static_cast<QLineEditPrivate*>(QObjectPrivate::get(this));
  // Qt's margins around the text (QLineEditPrivate::verticalMargin, horizontalMargin).
  constexpr int kVerticalMargin = 1;
  constexpr int kHorizontalMargin = 2;
  QPainter p(this);
  const QPalette pal = palette();

  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
  QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
  r = r.marginsRemoved(textMargins());  // the field has no side widgets
  p.setClipRect(r);

  const QFontMetrics fm = fontMetrics();
  const int fmHeight = qMax(InkHeight(), fm.height());
  const Qt::Alignment va = QStyle::visualAlignment(d->control->layoutDirection(), alignment());
  switch (va & Qt::AlignVertical_Mask) {
    case Qt::AlignBottom:
      d->vscroll = r.y() + r.height() - fmHeight - kVerticalMargin;
      break;
    case Qt::AlignTop:
      d->vscroll = r.y() + kVerticalMargin;
      break;
    default:
      d->vscroll = r.y() + (r.height() - fmHeight + 1) / 2;
      break;
  }
  const QRect lineRect(r.x() + kHorizontalMargin, d->vscroll, r.width() - 2 * kHorizontalMargin, fmHeight);

  // A long text has no placeholder on show. The horizontal scroll, as Qt keeps it.
  const int cix = qRound(d->control->cursorToX());
  const int widthUsed = qRound(d->control->naturalTextWidth()) + 1;
  if (widthUsed <= lineRect.width()) {
    switch (va & ~(Qt::AlignAbsolute | Qt::AlignVertical_Mask)) {
      case Qt::AlignRight:
        d->hscroll = widthUsed - lineRect.width() + 1;
        break;
      case Qt::AlignHCenter:
        d->hscroll = (widthUsed - lineRect.width()) / 2;
        break;
      default:
        d->hscroll = 0;
        break;
    }
  } else if (cix - d->hscroll >= lineRect.width()) {
    d->hscroll = cix - lineRect.width() + 1;
  } else if (cix - d->hscroll < 0 && d->hscroll < widthUsed) {
    d->hscroll = cix;
  } else if (widthUsed - d->hscroll < lineRect.width()) {
    d->hscroll = widthUsed - lineRect.width() + 1;
  } else {
    d->hscroll = qMax(0, d->hscroll);
  }

  const QPoint topLeft = lineRect.topLeft() - QPoint(d->hscroll, d->control->ascent() - fm.ascent());
  // No style sheet reaches the field: its palette is the widget's.
  p.setPen(pal.text().color());
  int flags = QWidgetLineControl::DrawText;
  if (d->control->hasSelectedText() ||
      (d->cursorVisible && !d->control->inputMask().isEmpty() && !d->control->isReadOnly())) {
    flags |= QWidgetLineControl::DrawSelections;
    if (d->control->palette() != pal || d->control->palette().currentColorGroup() != pal.currentColorGroup()) {
      d->control->setPalette(pal);
    }
  }
  // An input method's text being composed shows its own cursor.
  if (d->cursorVisible && !d->control->isReadOnly() && d->control->inputMask().isEmpty()) {
    flags |= QWidgetLineControl::DrawCursor;
  }
  d->control->setCursorWidth(style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel));
  d->control->draw(&p, topLeft, r, flags);
}

}  // namespace physlabs

#else

namespace physlabs {

void TIdentificationField::PaintLongText(QPaintEvent* event) { QLineEdit::paintEvent(event); }

}  // namespace physlabs

#endif
