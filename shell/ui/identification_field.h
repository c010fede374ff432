// SPDX-License-Identifier: GPL-3.0-or-later
// The identification field: one line of any length. Whatever is pasted or dropped into it
// ends at its first line break (PastedLine); typed text goes in as typed.
#pragma once

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QString>
#include <vector>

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
  void inputMethodEvent(QInputMethodEvent* event) override;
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

  // Qt's undo history keeps 16 bytes a character of an edit, 11 times a pasted text's size;
  // an edit of kLongText characters or more is kept instead as what it removed and inserted,
  // behind a mark in Qt's history (identification_field_history.cpp).
  struct TLongEdit {
    int Serial;      // that of its mark in Qt's history
    int Position;    // where it removed and inserted
    QString Removed;
    QString Inserted;  // sharing the pasted text's storage
    int CursorBefore;
    bool HadSelection;  // of Removed, with the cursor at CursorBefore
  };
  // The paste's own step: Qt's paste, or from kLongText characters on a long edit.
  void ReplaceSelection(const QString& line);
  // The menu's "Undo" and "Redo" and their keys: a long edit's, or else Qt's own step.
  void Undo();
  void Redo();
  bool UndoLongEdit();  // false, doing nothing, where Qt's history has the step to undo
  bool RedoLongEdit();
  // After Qt's undo of letters typed over a long selection, which passes over its mark.
  void FinishPassedLongEdit(int undoStateBefore);
  void RevertLongEdit(const TLongEdit& edit);
  int UndoState();
  // Backspace, Delete, Cut or a letter typed over a selection of kLongText characters or
  // more: the selection removed as a long edit, the rest as Qt does it; false for any other.
  bool TakeRemovalKey(QKeyEvent* event);
  bool RemoveLongSelection();
  // Text from an input method, which Qt puts in place of the selection, over a long one.
  void TakeInputMethodRemoval(const QInputMethodEvent& event);
  // The context menu's "Cut" and "Delete", taking a long selection as the keys do.
  void TakeMenuRemovals(QAction* action);
  void AfterKeyTaken();  // as Qt's line edit after a key it takes
  void KeepCursorWithinText();
  TLongEdit* LongEditMarkedAt(int index);
  void ForgetUnmarkedEdits();
  void SetTextKeepingHistory(const QString& text, int cursor);
  std::vector<TLongEdit> longEdits_;
  int lastSerial_ = 0;
  bool keepingHistory_ = false;

  bool inkHeightKnown_ = false;
  int inkHeight_ = 0;
  QString inkPreedit_;
};

}  // namespace physlabs
