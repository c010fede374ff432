// SPDX-License-Identifier: GPL-3.0-or-later
#include "identification_field.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <limits>
#include <string>

#include "pasted_line.h"

namespace physlabs {
namespace {

QString LineOf(const QString& pasted) {
  const std::string text = pasted.toStdString();
  const std::string_view line = PastedLine(text);
  return line.size() == text.size() ? pasted : QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

}  // namespace

TIdentificationField::TIdentificationField(QWidget* parent) : QLineEdit(parent) {
  // Any length, as the answer key takes it: a cut text would give another table.
  setMaxLength(std::numeric_limits<int>::max());
  connect(this, &QLineEdit::textChanged, this, [this] {
    inkHeightKnown_ = false;
    if (!keepingHistory_) ForgetUnmarkedEdits();  // setText clears Qt's history
  });
}

void TIdentificationField::PasteLine(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  const QString line = LineOf(QGuiApplication::clipboard()->text(mode));
  if (!line.isEmpty() || hasSelectedText()) ReplaceSelection(line);
}

void TIdentificationField::Undo() {
  if (UndoLongEdit()) return;
  const int before = UndoState();
  undo();
  FinishPassedLongEdit(before);
  KeepCursorWithinText();
}

void TIdentificationField::Redo() {
  if (RedoLongEdit()) return;
  redo();
  KeepCursorWithinText();
}

void TIdentificationField::KeepCursorWithinText() {
  // Qt's redo of the step before a paste puts the cursor where Qt recorded it from within the
  // paste's first insert, one character on: past the end of the text, where the next letter
  // typed would come after a space that nobody typed.
  if (cursorPosition() > text().size()) setCursorPosition(static_cast<int>(text().size()));
}

void TIdentificationField::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {  // Ctrl+V, Shift+Insert
    PasteLine();
    event->accept();
    return;
  }
  const bool undo = event->matches(QKeySequence::Undo);
  if (undo || event->matches(QKeySequence::Redo)) {
    if (!isReadOnly() && (undo ? UndoLongEdit() : RedoLongEdit())) {
      event->accept();
      AfterKeyTaken();
      return;
    }
    const int before = UndoState();
    QLineEdit::keyPressEvent(event);
    if (undo) FinishPassedLongEdit(before);
    KeepCursorWithinText();
    return;
  }
  if (TakeRemovalKey(event)) return;
  QLineEdit::keyPressEvent(event);
}

void TIdentificationField::inputMethodEvent(QInputMethodEvent* event) {
  TakeInputMethodRemoval(*event);
  QLineEdit::inputMethodEvent(event);
}

void TIdentificationField::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the selection where the window system has one (X11).
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
      rect().contains(event->position().toPoint())) {
    deselect();
    PasteLine(QClipboard::Selection);
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void TIdentificationField::contextMenuEvent(QContextMenuEvent* event) {
  // Qt's own menu, in the student's language, with its "Paste" cut at the line break and its
  // "Undo", "Redo", "Cut" and "Delete" taking long edits too.
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (QAction* action : menu->actions()) {
    // The items that Qt connected to its own slots.
    if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste()))) {
      action->setObjectName("edit-paste");
      connect(action, &QAction::triggered, this, [this] { PasteLine(); });
    } else if (disconnect(action, SIGNAL(triggered()), this, SLOT(undo()))) {
      action->setObjectName("edit-undo");
      connect(action, &QAction::triggered, this, [this] { Undo(); });
    } else if (disconnect(action, SIGNAL(triggered()), this, SLOT(redo()))) {
      action->setObjectName("edit-redo");
      connect(action, &QAction::triggered, this, [this] { Redo(); });
    } else {
      TakeMenuRemovals(action);
    }
  }
  menu->popup(event->globalPos());
}

void TIdentificationField::paintEvent(QPaintEvent* event) {
  if (text().size() < kLongText) {
    QLineEdit::paintEvent(event);
    return;
  }
  PaintLongText(event);
}

void TIdentificationField::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  const QString text = data != nullptr && data->hasText() ? data->text() : QString();
  const QString line = LineOf(text);
  if (line.size() == text.size()) {
    QLineEdit::dropEvent(event);
    return;
  }
  QMimeData cut;
  cut.setText(line);
  QDropEvent drop(event->position(), event->possibleActions(), &cut, event->buttons(), event->modifiers());
  drop.setDropAction(event->dropAction());
  QLineEdit::dropEvent(&drop);
  event->setDropAction(drop.dropAction());
  event->setAccepted(drop.isAccepted());
}

}  // namespace physlabs
