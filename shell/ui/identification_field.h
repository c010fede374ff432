// SPDX-License-Identifier: GPL-3.0-or-later
// The identification field: Qt's line edit, holding one line of any length. Whatever is
// pasted or dropped into it ends at its first line break (PastedLine); typed text goes in as
// typed.
#pragma once

#include <QClipboard>
#include <QLineEdit>

namespace physlabs {

class TIdentificationField : public QLineEdit {
 public:
  explicit TIdentificationField(QWidget* parent);

  // Pastes the clipboard's (or, on X11, the selection's) text up to its first line break,
  // in place of the selected text, as one step of the undo history, as Qt's own paste.
  void PasteLine(QClipboard::Mode mode = QClipboard::Clipboard);

  // The line reads left to right whatever its text; otherwise Qt's line edit takes the
  // direction of the text's first letter that has one.
  void KeepLeftToRight();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Qt's line edit ends a step of its undo history where its cursor moves.
  void EndUndoStep();
};

}  // namespace physlabs
