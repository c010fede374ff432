// SPDX-License-Identifier: GPL-3.0-or-later
// The identification field's text, cursor, selection and edits with their undo history, as
// Qt's line edit keeps them (Qt 6.4, qwidgetlinecontrol.cpp), which a test compares after
// each key.
#include "identification_field.h"

#include <QAccessible>

namespace physlabs {

// ---- The text, the cursor and the selection ------------------------------------------------

void TIdentificationField::setText(const QString& text) { InternalSetText(text, -1); }

// Setting the value it already has does nothing. A read-only field takes no text from an input
// method, so the widget attribute is the inverse of the flag.
void TIdentificationField::setReadOnly(bool readOnly) {
  if (readOnly_ == readOnly) return;
  readOnly_ = readOnly;
  setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
  UpdateCursorBlinking();
  update();
}

QString TIdentificationField::selectedText() const {
  return hasSelectedText() ? text_.mid(selStart_, selEnd_ - selStart_) : QString();
}

// A position past the end is ignored, while a negative one is taken as 0: in a text of 5
// characters, 7 does nothing and -3 goes to the start.
void TIdentificationField::setCursorPosition(int position) {
  if (position <= text_.size()) MoveCursor(std::max(0, position), false);
}

// The sign of the length says at which end the cursor stands. In a text of 10, (2, 4) and (6, -4)
// both select 2 to 6, the first with the cursor at 6, the second at 2. A start outside the text is
// ignored; a length that runs over either end is cut there.
void TIdentificationField::setSelection(int start, int length) {
  CommitPreedit();
  if (start < 0 || start > text_.size()) return;
  if (length > 0) {
    if (start == selStart_ && start + length == selEnd_ && cursor_ == selEnd_) return;
    selStart_ = start;
    selEnd_ = static_cast<int>(std::min<qsizetype>(start + length, text_.size()));
    cursor_ = selEnd_;
  } else if (length < 0) {
    if (start == selEnd_ && start + length == selStart_ && cursor_ == selStart_) return;
    selStart_ = std::max(start + length, 0);
    selEnd_ = start;
    cursor_ = selStart_;
  } else if (selStart_ != selEnd_) {
    selStart_ = selEnd_ = 0;
    cursor_ = start;
  } else {
    // With no selection before or after, the return skips selDirty_, so that only the cursor's
    // move is announced and selectionChanged is not.
    cursor_ = start;
    FinishChange(false);
    return;
  }
  selDirty_ = true;
  FinishChange(false);
}

void TIdentificationField::selectAll() {
  // With nothing selected and the cursor at 0, MoveCursor takes 0 as its anchor, so the mark
  // covers the whole text and leaves the cursor at its end.
  selStart_ = selEnd_ = cursor_ = 0;
  MoveCursor(static_cast<int>(text_.size()), true);
}

void TIdentificationField::deselect() {
  InternalDeselect();
  FinishChange(false);
}

void TIdentificationField::InternalDeselect() {
  // An empty selection is no change to announce; the |= keeps a change that is already waiting for
  // FinishChange.
  selDirty_ |= selEnd_ > selStart_;
  selStart_ = selEnd_ = 0;
}

// With mark, the selection runs from its end opposite the cursor to the new position: 3 to 7 with
// the cursor at 7, moved to 1, becomes 1 to 3. The position is not checked here, so callers must
// pass one within the text.
void TIdentificationField::MoveCursor(int position, bool mark) {
  CommitPreedit();
  // A real move only asks for a separator; AddCommand writes it before the next edit, which then
  // is an undo step of its own.
  if (position != cursor_) separator_ = true;
  if (mark) {
    int anchor = cursor_;
    if (selEnd_ > selStart_ && cursor_ == selStart_) {
      anchor = selEnd_;
    } else if (selEnd_ > selStart_ && cursor_ == selEnd_) {
      anchor = selStart_;
    }
    selStart_ = std::min(anchor, position);
    selEnd_ = std::max(anchor, position);
    selDirty_ = true;
  } else {
    InternalDeselect();
  }
  cursor_ = position;
  FinishChange(false);
}

// Steps go by whole graphemes, backwards when negative. The cursor moves once at the end, so that
// listeners hear of one move, not of each step.
void TIdentificationField::cursorForward(bool mark, int steps) {
  int c = cursor_;
  for (; steps > 0; --steps) c = NextCursorPosition(c, QTextLayout::SkipCharacters);
  for (; steps < 0; ++steps) c = PreviousCursorPosition(c, QTextLayout::SkipCharacters);
  MoveCursor(c, mark);
}

void TIdentificationField::cursorWordForward(bool mark) {
  MoveCursor(NextCursorPosition(cursor_, QTextLayout::SkipWords), mark);
}

void TIdentificationField::cursorWordBackward(bool mark) {
  MoveCursor(PreviousCursorPosition(cursor_, QTextLayout::SkipWords), mark);
}

void TIdentificationField::SelectWordAt(int position) {
  // The search backwards begins one past the position, so that the first letter of a word finds
  // its own word and not the one before.
  int next = position + 1;
  if (next > text_.size()) --next;
  const int start = PreviousCursorPosition(next, QTextLayout::SkipWords);
  MoveCursor(start, false);
  // The next word's start lies beyond the spaces after this one, which are then trimmed: in "ab
  // cd", position 0 gives an end of 4, trimmed to 2.
  int end = NextCursorPosition(start, QTextLayout::SkipWords);
  while (end > position && text_[end - 1].isSpace()) --end;
  MoveCursor(end, true);
}

// ---- Edits and their history ---------------------------------------------------------------

void TIdentificationField::AddCommand(TCommand command, int cursorForSeparator) {
  // undoState_ counts the commands in effect: those below it can be undone, those from it on
  // redone. A new edit makes the latter invalid, so they go first.
  history_.erase(history_.begin() + undoState_, history_.end());
  if (separator_ && undoState_ > 0 && history_[undoState_ - 1].Type != Separator) {
    history_.push_back({Separator, cursorForSeparator, {}, selStart_, selEnd_});
  }
  separator_ = false;
  history_.push_back(std::move(command));
  undoState_ = static_cast<int>(history_.size());
}

void TIdentificationField::TextChanged() {
  // To be called after each change of text_: it drops the widths, the ink height and the laid-out
  // window, which describe the old text. The signals wait for FinishChange.
  textDirty_ = true;
  measured_ = false;
  inkHeight_ = -1;
  window_ = {};
}

void TIdentificationField::InsertIntoText(int position, const QString& s) {
  if (text_.isEmpty()) {
    text_ = s;  // sharing the pasted text's storage
  } else {
    text_.insert(position, s);
  }
  TextChanged();
}

void TIdentificationField::InternalInsert(const QString& s) {
  if (s.isEmpty()) return;
  // The selection is recorded here, not removed; insert() calls RemoveSelectedText beforehand.
  if (hasSelectedText()) AddCommand({SetSelection, cursor_, {}, selStart_, selEnd_}, cursor_);
  {
    QAccessibleTextInsertEvent event(this, cursor_, s);
    QAccessible::updateAccessibility(&event);
  }
  // Qt records its separator from within its first insert, the cursor one character on.
  AddCommand({Insert, cursor_, s, -1, -1}, cursor_ + 1);
  InsertIntoText(cursor_, s);
  cursor_ += static_cast<int>(s.size());
}

void TIdentificationField::InternalDelete(bool wasBackspace, int length) {
  // `length` characters from the cursor on: one character, or a pair of surrogates.
  if (cursor_ >= text_.size() || length <= 0) return;
  if (hasSelectedText()) AddCommand({SetSelection, cursor_, {}, selStart_, selEnd_}, cursor_);
  // The type decides where undo leaves the cursor. Backspace at the end of "abc" records a Remove
  // of "c" at 2, and undo puts the cursor at 3; a Delete of the same character leaves it at 2.
  const QString removed = text_.mid(cursor_, length);
  // Qt's Backspace records its separator where the cursor is after its first removal.
  AddCommand({wasBackspace ? Remove : Delete, cursor_, removed, -1, -1},
             wasBackspace ? cursor_ + length - 1 : cursor_);
  {
    QAccessibleTextRemoveEvent event(this, cursor_, removed);
    QAccessible::updateAccessibility(&event);
  }
  text_.remove(cursor_, length);
  TextChanged();
}

void TIdentificationField::RemoveSelectedText() {
  if (!(selStart_ < selEnd_ && selEnd_ <= text_.size())) return;
  separator_ = true;
  // Recorded before the removal, so that undo, which runs backwards, puts the text back first and
  // then selects it.
  AddCommand({SetSelection, cursor_, {}, selStart_, selEnd_}, cursor_);
  const QString removed = text_.mid(selStart_, selEnd_ - selStart_);
  if (selStart_ <= cursor_ && cursor_ < selEnd_) {
    // Qt's first command of this kind marks a selection of 1 to its end.
    AddCommand({DeleteSelection, selStart_, removed, -1, removed.size() == 1 ? 1 : -1}, cursor_);
  } else {
    AddCommand({RemoveSelection, selStart_, removed, -1, -1}, cursor_);
  }
  {
    QAccessibleTextRemoveEvent event(this, selStart_, removed);
    QAccessible::updateAccessibility(&event);
  }
  text_.remove(selStart_, selEnd_ - selStart_);
  TextChanged();
  // A cursor inside the selection goes to its start, one beyond moves left by its length: with 2
  // to 5 removed, 5 becomes 2 and 8 becomes 5. This needs the old bounds, so the deselection
  // follows it.
  if (cursor_ > selStart_) cursor_ -= std::min(cursor_, selEnd_) - selStart_;
  InternalDeselect();
}

void TIdentificationField::InternalUndo() {
  if (!isUndoAvailable()) return;
  InternalDeselect();
  while (undoState_ > 0) {
    const TCommand& command = history_[--undoState_];
    switch (command.Type) {
      case Insert:
        text_.remove(command.Position, command.Text.size());
        TextChanged();
        cursor_ = command.Position;
        break;
      case SetSelection:
        selStart_ = command.SelectionStart;
        selEnd_ = command.SelectionEnd;
        cursor_ = command.Position;
        break;
      case Remove:
      case RemoveSelection:
      case Delete:
      case DeleteSelection:
        InsertIntoText(command.Position, command.Text);
        cursor_ = command.Position;
        if (command.Type == Remove || command.Type == RemoveSelection) {
          cursor_ += static_cast<int>(command.Text.size());
        }
        break;
      case Separator:
        // Skips the check for the end of a step, so a separator on top does not use up an undo.
        continue;
    }
    if (undoState_ > 0) {
      const ECommand next = history_[undoState_ - 1].Type;
      // Neighbours of the same type are undone together, such as three letters typed in a row,
      // until a separator ends the step. The comparisons rest on the order of ECommand's values;
      // reordering them changes what one undo covers.
      if (next != command.Type && next < RemoveSelection && (command.Type < RemoveSelection || next == Separator)) {
        break;
      }
    }
  }
  // The loop may have restored a selection without marking it as changed.
  selDirty_ = true;
}

void TIdentificationField::InternalRedo() {
  if (!isRedoAvailable()) return;
  InternalDeselect();
  while (undoState_ < static_cast<int>(history_.size())) {
    const TCommand& command = history_[undoState_++];
    switch (command.Type) {
      case Insert:
        InsertIntoText(command.Position, command.Text);
        cursor_ = command.Position + static_cast<int>(command.Text.size());
        break;
      case SetSelection:
      case Separator:
        selStart_ = command.SelectionStart;
        selEnd_ = command.SelectionEnd;
        cursor_ = command.Position;
        break;
      case Remove:
      case Delete:
      case RemoveSelection:
      case DeleteSelection:
        text_.remove(command.Position, command.Text.size());
        TextChanged();
        selStart_ = command.SelectionStart;
        selEnd_ = command.SelectionEnd;
        cursor_ = command.Position;
        break;
    }
    if (undoState_ < static_cast<int>(history_.size())) {
      const ECommand next = history_[undoState_].Type;
      // Redo does not stop in front of a separator but replays it with the step before, which puts
      // the cursor where the next edit began, and stops after it.
      if (next != command.Type && command.Type < RemoveSelection && next != Separator &&
          (next < RemoveSelection || command.Type == Separator)) {
        break;
      }
    }
  }
  selDirty_ = true;
}

void TIdentificationField::undo() {
  InternalUndo();
  FinishChange();
}

void TIdentificationField::redo() {
  InternalRedo();
  // Qt's redo of the step before a paste puts the cursor where Qt recorded it from within the
  // paste's first insert, one character on: past the end of the text, where the next letter
  // typed would come after a space that nobody typed. The field keeps it within the text.
  cursor_ = std::min(cursor_, static_cast<int>(text_.size()));
  FinishChange();
}

void TIdentificationField::InternalSetText(const QString& text, int cursor) {
  InternalDeselect();
  CommitPreedit();
  // Taken after the input method's text is committed, so that the accessibility event names the
  // text that is really replaced.
  const QString old = text_;
  text_ = text;
  // Done even when the text stays the same: setting the text cannot be undone.
  history_.clear();
  undoState_ = 0;
  separator_ = false;
  cursor_ = cursor < 0 || cursor > text_.size() ? static_cast<int>(text_.size()) : cursor;
  if (old != text_) TextChanged();
  // Read now because FinishChange clears the flag.
  const bool changed = textDirty_;
  FinishChange(false);
  if (!changed) return;
  if (old.isEmpty()) {
    QAccessibleTextInsertEvent event(this, 0, text_);
    event.setCursorPosition(cursor_);
    QAccessible::updateAccessibility(&event);
  } else if (text_.isEmpty()) {
    QAccessibleTextRemoveEvent event(this, 0, old);
    event.setCursorPosition(cursor_);
    QAccessible::updateAccessibility(&event);
  } else {
    QAccessibleTextUpdateEvent event(this, 0, old, text_);
    event.setCursorPosition(cursor_);
    QAccessible::updateAccessibility(&event);
  }
}

void TIdentificationField::FinishChange(bool edited) {
  if (textDirty_) {
    // Each flag is cleared, and lastCursor_ updated, before its signal, so that a slot that
    // changes the field and comes back here does not announce the same change twice.
    textDirty_ = false;
    if (edited) {
      edited_ = true;
      emit textEdited(text_);
    }
    emit textChanged(text_);
    update();
  }
  if (selDirty_) {
    selDirty_ = false;
    if (preedit_.isEmpty()) {
      SetCursorVisible(hasSelectedText() ? CursorBlinksOverSelection() : hasFocus());
    }
    emit selectionChanged();
    QAccessibleTextSelectionEvent event(this, selectionStart(), selectionEnd());
    event.setCursorPosition(cursor_);
    QAccessible::updateAccessibility(&event);
    update();
  }
  if (cursor_ != lastCursor_) {
    const int from = lastCursor_;
    lastCursor_ = cursor_;
    update();
    emit cursorPositionChanged(from, cursor_);
    QAccessibleTextCursorEvent event(this, cursor_);
    QAccessible::updateAccessibility(&event);
  }
  updateMicroFocus();
}

void TIdentificationField::backspace() {
  if (hasSelectedText()) {
    RemoveSelectedText();
  } else if (cursor_ > 0) {
    --cursor_;
    int length = 1;
    // Backspace removes one code point, not a grapheme: an accent combined with a letter goes
    // alone, where del() takes both. A surrogate pair goes whole, as half of it is no valid text.
    if (cursor_ > 0 && text_[cursor_].isLowSurrogate() && text_[cursor_ - 1].isHighSurrogate()) {
      --cursor_;
      length = 2;
    }
    InternalDelete(true, length);
  }
  FinishChange();
}

void TIdentificationField::del() {
  if (hasSelectedText()) {
    RemoveSelectedText();
  } else {
    InternalDelete(false, NextCursorPosition(cursor_, QTextLayout::SkipCharacters) - cursor_);
  }
  FinishChange();
}

void TIdentificationField::insert(const QString& text) {
  // This puts a separator before the removal and none after it, so one undo takes back both the
  // inserted text and the removal.
  RemoveSelectedText();
  InternalInsert(text);
  FinishChange();
}

}  // namespace physlabs
