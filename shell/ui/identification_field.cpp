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
  // A press on selected text selects anew, as Qt's line edit does by default: a drag within
  // the field would put a copy of the name into it, and so give another table.
  setDragEnabled(false);
}

void TIdentificationField::KeepLeftToRight() {
  // The direction key of Qt's line edit sets its reading order until the next such key.
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Direction_L, Qt::NoModifier);
  QLineEdit::keyPressEvent(&key);
}

void TIdentificationField::PasteLine(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  const QString line = LineOf(QGuiApplication::clipboard()->text(mode));
  if (line.isEmpty() && !hasSelectedText()) return;
  EndUndoStep();
  insert(line);
  EndUndoStep();
}

void TIdentificationField::EndUndoStep() {
  // The cursor one character on and back, and the selection as it was.
  if (text().isEmpty()) return;
  const int cursor = cursorPosition();
  const int start = selectionStart();
  const int length = selectionLength();
  setCursorPosition(cursor > 0 ? cursor - 1 : cursor + 1);
  setCursorPosition(cursor);
  if (length > 0) cursor == start ? setSelection(start + length, -length) : setSelection(start, length);
}

void TIdentificationField::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {  // Ctrl+V, Shift+Insert; on X11 Ctrl+Shift+Insert
    const bool selection = QGuiApplication::clipboard()->supportsSelection() && event->key() == Qt::Key_Insert &&
                           event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    PasteLine(selection ? QClipboard::Selection : QClipboard::Clipboard);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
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
  // Qt's own menu, in the student's language, with its "Paste" cut at the line break.
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (QAction* action : menu->actions()) {
    // The item that Qt connected to its own paste.
    if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste()))) {
      action->setObjectName("edit-paste");
      connect(action, &QAction::triggered, this, [this] { PasteLine(); });
    }
  }
  menu->popup(event->globalPos());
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
