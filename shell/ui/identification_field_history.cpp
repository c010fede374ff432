// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history of long edits. Qt's line edit (Qt 6.4, qwidgetlinecontrol.cpp) keeps its
// history as one command of 16 bytes a character inserted or removed: 11 times the size of a
// pasted text, and a third of the paste's time. A paste of kLongText characters or more, or
// one over a selection as long, and a selection as long removed by Backspace, Delete, Cut, a
// letter typed over it or an input method's text, is kept here instead as what it removed
// and inserted (sharing the pasted text's storage), behind one mark in Qt's history, with
// Qt's separators where Qt puts them. Qt's undo and redo stop at the separators as at any
// other step; the field undoes and redoes the marked step itself, and after Qt's undo of
// letters typed over a removal, which goes on into the mark as into Qt's own removal, undoes
// the removal too: the text, the cursor and the selection where Qt's own history would leave
// them (a test plays the same keys on this field and on a stock line edit). Shorter edits are
// Qt's own. With another Qt than 6.4, whose private parts may differ, every edit is Qt's.
#include "identification_field.h"

#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QtWidgets/private/qlineedit_p.h>
#include <algorithm>
#include <type_traits>

namespace physlabs {
namespace {

// Qt's line control keeps its history and the function that sets its text without one
// private. A member named in an explicit instantiation is not checked for access, so a
// template instantiated with each member's address hands it out through a friend function.
template <typename Tag, auto Member>
struct TReach {
  friend auto Reached(Tag) { return Member; }
};
struct THistory {
  friend auto Reached(THistory);
};
struct TUndoState {
  friend auto Reached(TUndoState);
};
struct TModifiedState {
  friend auto Reached(TModifiedState);
};
struct TSeparate {
  friend auto Reached(TSeparate);
};
struct TInternalSetText {
  friend auto Reached(TInternalSetText);
};
struct TAddCommand {
  friend auto Reached(TAddCommand);
};
template struct TReach<THistory, &QWidgetLineControl::m_history>;
template struct TReach<TUndoState, &QWidgetLineControl::m_undoState>;
template struct TReach<TModifiedState, &QWidgetLineControl::m_modifiedState>;
template struct TReach<TSeparate, &QWidgetLineControl::separate>;
template struct TReach<TInternalSetText, &QWidgetLineControl::internalSetText>;
template struct TReach<TAddCommand, &QWidgetLineControl::addCommand>;

using THistoryVector = std::remove_reference_t<decltype(std::declval<QWidgetLineControl&>().*Reached(THistory{}))>;
using TCommand = THistoryVector::value_type;

// Qt's command types: 0 is its separator, 1 to 6 its edits; the 4 bits hold up to 15.
constexpr unsigned kSeparator = 0;
constexpr unsigned kRemove = 2;  // by Backspace
constexpr unsigned kDelete = 3;  // by Delete
constexpr unsigned kLongEditMark = 15;

QWidgetLineControl* Control(QLineEdit* edit) {
  return static_cast<QLineEditPrivate*>(QObjectPrivate::get(edit))->control;
}

// The separator that Qt's paste puts before its step: where the cursor and the selection
// are, the cursor one character on when there is no selection, as Qt records it from within
// its first insert (but within the text: Qt's redo would put it past the end).
TCommand SeparatorBeforePaste(const QWidgetLineControl& control) {
  if (control.hasSelectedText()) {
    return TCommand({}, control.cursor(), QChar(), control.selectionStart(), control.selectionEnd());
  }
  return TCommand({}, std::min(control.cursor() + 1, control.end()), QChar(), 0, 0);
}

// The text with its characters from position on, length of them, replaced by others; in place
// of the whole text that other text itself, sharing its storage, else in a string of the
// exact size (QString::replace would leave room for half as much again).
QString Replaced(const QString& text, int position, qsizetype length, const QString& by) {
  if (position == 0 && length == text.size()) return by;
  QString replaced;
  replaced.reserve(text.size() - length + by.size());
  replaced.append(QStringView(text).first(position));
  replaced.append(by);
  replaced.append(QStringView(text).sliced(position + length));
  return replaced;
}

}  // namespace

TIdentificationField::TLongEdit* TIdentificationField::LongEditMarkedAt(int index) {
  THistoryVector& history = Control(this)->*Reached(THistory{});
  if (index < 0 || index >= static_cast<int>(history.size()) || history[index].type != kLongEditMark) return nullptr;
  const auto found = std::find_if(longEdits_.begin(), longEdits_.end(),
                                  [&](const TLongEdit& edit) { return edit.Serial == history[index].pos; });
  return found == longEdits_.end() ? nullptr : &*found;
}

void TIdentificationField::ForgetUnmarkedEdits() {
  if (longEdits_.empty()) return;
  const THistoryVector& history = Control(this)->*Reached(THistory{});
  std::erase_if(longEdits_, [&](const TLongEdit& edit) {
    return std::none_of(history.begin(), history.end(), [&](const TCommand& command) {
      return command.type == kLongEditMark && command.pos == edit.Serial;
    });
  });
}

void TIdentificationField::SetTextKeepingHistory(const QString& text, int cursor) {
  // Qt's own setting of the text, with its signals, as an edit; it clears the history, which
  // is therefore put back.
  QWidgetLineControl* control = Control(this);
  THistoryVector saved = std::move(control->*Reached(THistory{}));
  const int undoState = control->*Reached(TUndoState{});
  const int modifiedState = control->*Reached(TModifiedState{});
  keepingHistory_ = true;
  (control->*Reached(TInternalSetText{}))(text, cursor, true);
  keepingHistory_ = false;
  control->*Reached(THistory{}) = std::move(saved);
  control->*Reached(TUndoState{}) = undoState;
  control->*Reached(TModifiedState{}) = modifiedState;
}

void TIdentificationField::ReplaceSelection(const QString& line) {
  QWidgetLineControl* control = Control(this);
  const bool selected = control->hasSelectedText();
  const int start = selected ? control->selectionStart() : control->cursor();
  const int end = selected ? control->selectionEnd() : control->cursor();
  if (line.size() < kLongText && end - start < kLongText) {
    // Qt's paste (QWidgetLineControl::paste), of this text.
    (control->*Reached(TSeparate{}))();
    insert(line);
    (control->*Reached(TSeparate{}))();
    return;
  }
  THistoryVector& history = control->*Reached(THistory{});
  int& undoState = control->*Reached(TUndoState{});
  // As Qt's addCommand: what could be redone goes, and a separator stands before the step.
  history.erase(history.begin() + undoState, history.end());
  ForgetUnmarkedEdits();
  if (undoState > 0 && history.back().type != kSeparator) history.push_back(SeparatorBeforePaste(*control));
  const int serial = ++lastSerial_;
  longEdits_.push_back({serial, start, text().mid(start, end - start), line, control->cursor(), selected});
  SetTextKeepingHistory(Replaced(text(), start, end - start, line), start + static_cast<int>(line.size()));
  TCommand mark({}, serial, QChar(), -1, -1);
  mark.type = kLongEditMark;
  history.push_back(mark);
  undoState = static_cast<int>(history.size());
  // As after Qt's paste: Qt's next step puts a separator first, where the cursor is then, so
  // that neither its undo nor its redo runs into the mark.
  (control->*Reached(TSeparate{}))();
}

bool TIdentificationField::UndoLongEdit() {
  QWidgetLineControl* control = Control(this);
  const THistoryVector& history = control->*Reached(THistory{});
  int& undoState = control->*Reached(TUndoState{});
  // Qt's undo passes over a separator on top.
  int at = undoState - 1;
  if (at >= 0 && history[at].type == kSeparator) --at;
  const TLongEdit* edit = LongEditMarkedAt(at);
  if (edit == nullptr) return false;
  undoState = at;
  RevertLongEdit(*edit);
  return true;
}

void TIdentificationField::FinishPassedLongEdit(int undoStateBefore) {
  // Qt's undo of letters typed over a long selection goes on into the mark below them, as
  // into its own removal of the selection, and stops there, having done nothing for it.
  const int undoState = UndoState();
  if (undoState >= undoStateBefore) return;
  if (const TLongEdit* edit = LongEditMarkedAt(undoState)) RevertLongEdit(*edit);
}

void TIdentificationField::RevertLongEdit(const TLongEdit& edit) {
  SetTextKeepingHistory(Replaced(text(), edit.Position, edit.Inserted.size(), edit.Removed), edit.Position);
  // As Qt's undo of the selection that the edit replaced.
  if (edit.HadSelection) {
    const int length = static_cast<int>(edit.Removed.size());
    if (edit.CursorBefore == edit.Position) {
      setSelection(edit.Position + length, -length);
    } else {
      setSelection(edit.Position, length);
    }
  }
}

int TIdentificationField::UndoState() { return Control(this)->*Reached(TUndoState{}); }

bool TIdentificationField::RemoveLongSelection() {
  QWidgetLineControl* control = Control(this);
  if (!control->hasSelectedText() || control->selectionEnd() - control->selectionStart() < kLongText) return false;
  const int start = control->selectionStart();
  const int end = control->selectionEnd();
  // As Qt's removal of a selection: a separator first, where the cursor and the selection
  // are, and none after, so that a letter typed next joins the step.
  TCommand mark({}, ++lastSerial_, QChar(), -1, -1);
  mark.type = kLongEditMark;
  (control->*Reached(TSeparate{}))();
  (control->*Reached(TAddCommand{}))(mark);
  ForgetUnmarkedEdits();
  longEdits_.push_back({lastSerial_, start, text().mid(start, end - start), QString(), control->cursor(), true});
  SetTextKeepingHistory(Replaced(text(), start, end - start, QString()), start);
  return true;
}

bool TIdentificationField::TakeRemovalKey(QKeyEvent* event) {
  QWidgetLineControl* control = Control(this);
  if (isReadOnly() || selectionLength() < kLongText) return false;
  // The keys in the order that Qt's line edit looks at them (processKeyEvent).
  const bool withControl = event->modifiers() & Qt::ControlModifier;
  const bool cut = event->matches(QKeySequence::Cut);
  if (cut || event->matches(QKeySequence::Delete) || (event->key() == Qt::Key_Backspace && !withControl)) {
    if (cut) copy();
    RemoveLongSelection();
    event->accept();
    AfterKeyTaken();
    return true;
  }
  // A letter, which Qt types in place of the selection: no key of Qt's own and no Control.
  for (int key = QKeySequence::HelpContents; key <= QKeySequence::Cancel; ++key) {
    if (event->matches(static_cast<QKeySequence::StandardKey>(key))) return false;
  }
  if (withControl || event->key() == Qt::Key_Backspace || !control->isAcceptableInput(event)) return false;
  RemoveLongSelection();
  QLineEdit::keyPressEvent(event);
  return true;
}

void TIdentificationField::TakeInputMethodRemoval(const QInputMethodEvent& event) {
  // When Qt's line edit removes the selection before taking the event (processInputMethodEvent),
  // this field removes a long one first; the text committed then joins its step.
  QWidgetLineControl* control = Control(this);
  const bool gettingInput = !event.commitString().isEmpty() || event.preeditString() != control->preeditAreaText() ||
                            event.replacementLength() > 0;
  if (!isReadOnly() && gettingInput && event.replacementLength() == 0) RemoveLongSelection();
}

void TIdentificationField::TakeMenuRemovals(QAction* action) {
  QWidgetLineControl* control = Control(this);
  if (disconnect(action, SIGNAL(triggered()), this, SLOT(cut()))) {
    action->setObjectName("edit-cut");
    connect(action, &QAction::triggered, this, [this] {
      if (isReadOnly() || selectionLength() < kLongText) {
        cut();
        return;
      }
      copy();
      RemoveLongSelection();
    });
  } else if (disconnect(action, SIGNAL(triggered()), control, SLOT(_q_deleteSelected()))) {
    action->setObjectName("edit-delete");
    connect(action, &QAction::triggered, this, [this, control] {
      if (!RemoveLongSelection()) {
        QMetaObject::invokeMethod(control, "_q_deleteSelected");
        return;
      }
      (control->*Reached(TSeparate{}))();  // as Qt's own "Delete"
    });
  }
}

void TIdentificationField::AfterKeyTaken() {
  QWidgetLineControl* control = Control(this);
  control->updateCursorBlinking();
  if (QGuiApplication::clipboard()->supportsSelection()) control->copy(QClipboard::Selection);
}

bool TIdentificationField::RedoLongEdit() {
  QWidgetLineControl* control = Control(this);
  const THistoryVector& history = control->*Reached(THistory{});
  int& undoState = control->*Reached(TUndoState{});
  const TLongEdit* edit = LongEditMarkedAt(undoState);
  if (edit == nullptr) return false;
  undoState += 1;
  SetTextKeepingHistory(Replaced(text(), edit->Position, edit->Removed.size(), edit->Inserted),
                        edit->Position + static_cast<int>(edit->Inserted.size()));
  if (undoState >= static_cast<int>(history.size())) return true;
  // Qt's redo goes on over the separator after the step, to where it puts the cursor; else,
  // after a removal, into the letters typed over it, and after an insert into anything but
  // a deletion by Backspace or Delete.
  const unsigned next = history[undoState].type;
  if (next == kSeparator) {
    const TCommand& separator = history[undoState++];
    const int length = separator.selEnd - separator.selStart;
    if (length <= 0) {
      // Qt records it one character on from within an insert: within the text, as above.
      setSelection(std::min(separator.pos, static_cast<int>(text().size())), 0);
    } else if (separator.pos == separator.selStart) {
      setSelection(separator.selEnd, -length);
    } else {
      setSelection(separator.selStart, length);
    }
  } else if (edit->Inserted.isEmpty() || (next != kRemove && next != kDelete)) {
    control->redo();
    KeepCursorWithinText();
  }
  return true;
}


}  // namespace physlabs

#else

namespace physlabs {

void TIdentificationField::ReplaceSelection(const QString& line) { insert(line); }
bool TIdentificationField::UndoLongEdit() { return false; }
bool TIdentificationField::RedoLongEdit() { return false; }
void TIdentificationField::FinishPassedLongEdit(int) {}
int TIdentificationField::UndoState() { return 0; }
bool TIdentificationField::TakeRemovalKey(QKeyEvent*) { return false; }
void TIdentificationField::TakeMenuRemovals(QAction*) {}
void TIdentificationField::TakeInputMethodRemoval(const QInputMethodEvent&) {}
void TIdentificationField::ForgetUnmarkedEdits() {}

}  // namespace physlabs

#endif
