// SPDX-License-Identifier: GPL-3.0-or-later
// The identification field: one line of any length. Whatever is pasted or dropped into it
// ends at its first line break (PastedLine); typed text goes in as typed.
#pragma once

#include <QClipboard>
#include <QLineEdit>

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
};

}  // namespace physlabs
