// SPDX-License-Identifier: GPL-3.0-or-later
// The identification field: one line of any length. Whatever is pasted or dropped into it
// ends at its first line break (PastedLine); typed text goes in as typed.
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QString>

namespace physlabs {

class TIdentificationField : public QLineEdit {
 public:
  explicit TIdentificationField(QWidget* parent);

  // Pastes the clipboard's (or, on X11, the selection's) text up to its first line break,
  // in place of the selected text, as one step of the undo history.
  void PasteLine(QClipboard::Mode mode = QClipboard::Clipboard);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Qt's line edit measures the ink of its whole text on every paint, a few hundred
  // nanoseconds a character: seconds for a pasted megabyte, each time the cursor blinks.
  // Beyond this length the field is painted as Qt paints it, with that height measured once
  // a change, from each character of the text once (identification_field_paint.cpp).
  static constexpr qsizetype kLongText = 10000;
  void PaintLongText(QPaintEvent* event);
  int InkHeight();

  bool inkHeightKnown_ = false;
  int inkHeight_ = 0;
  QString inkPreedit_;
};

}  // namespace physlabs
