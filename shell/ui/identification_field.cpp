// SPDX-License-Identifier: GPL-3.0-or-later
// The identification field's input: the keys, the mouse, the input method, the clipboard, the
// menu and drag and drop, step for step as Qt's line edit takes them (Qt 6.4, qlineedit.cpp
// and qwidgetlinecontrol.cpp), which a test compares after each key. Its text and edits are
// in identification_field_edits.cpp.
#include "identification_field.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <string>

#include "pasted_line.h"

namespace physlabs {
namespace {

QString LineOf(const QString& pasted) {
  const std::string text = pasted.toStdString();
  const std::string_view line = PastedLine(text);
  return line.size() == text.size() ? pasted : QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

QString Translated(const char* text) { return QCoreApplication::translate("QLineEdit", text); }

// As Qt's menu shows an item's key: a tab and the key's text.
QString WithKey(const QString& text, QKeySequence::StandardKey key) {
  const QKeySequence sequence(key);
  if (sequence.isEmpty() || QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus)) return text;
  return text + '\t' + sequence.toString(QKeySequence::NativeText);
}

}  // namespace

TIdentificationField::TIdentificationField(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::IBeamCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
  setBackgroundRole(QPalette::Base);
  setAttribute(Qt::WA_KeyCompression);
  setMouseTracking(true);
  setAcceptDrops(true);
  setAttribute(Qt::WA_MacShowFocusRect);
}

TIdentificationField::~TIdentificationField() = default;

void TIdentificationField::copy() const {
  const QString selected = selectedText();
  if (!selected.isEmpty()) QGuiApplication::clipboard()->setText(selected);
}

void TIdentificationField::cut() {
  if (readOnly_ || !hasSelectedText()) return;
  copy();
  del();
}

void TIdentificationField::PasteLine(QClipboard::Mode mode) {
  if (readOnly_) return;
  const QString line = LineOf(QGuiApplication::clipboard()->text(mode));
  if (!line.isEmpty() || hasSelectedText()) {
    separator_ = true;
    insert(line);
    separator_ = true;
  }
}

void TIdentificationField::DeleteSelectedByMenu() {
  if (readOnly_ || !hasSelectedText()) return;
  RemoveSelectedText();
  FinishChange();
  separator_ = true;
}

// ---- The input method ------------------------------------------------------------------------

void TIdentificationField::CommitPreedit() {
  if (preedit_.isEmpty()) return;
  QGuiApplication::inputMethod()->commit();
  if (preedit_.isEmpty()) return;
  preeditCursor_ = 0;
  preedit_.clear();
  preeditFormats_.clear();
  measured_ = false;
  inkHeight_ = -1;
  window_ = {};
  update();
}

void TIdentificationField::inputMethodEvent(QInputMethodEvent* event) {
  const bool gettingInput = !event->commitString().isEmpty() || event->preeditString() != preedit_ ||
                            event->replacementLength() > 0;
  if (gettingInput) RemoveSelectedText();
  int c = cursor_;
  if (event->replacementStart() <= 0) {
    c += static_cast<int>(event->commitString().size()) -
         std::min(-event->replacementStart(), event->replacementLength());
  }
  cursor_ = std::max(0, cursor_ + event->replacementStart());
  if (event->replacementLength() > 0) {
    selStart_ = cursor_;
    selEnd_ = selStart_ + event->replacementLength();
    RemoveSelectedText();
  }
  if (!event->commitString().isEmpty()) {
    InternalInsert(event->commitString());
  } else {
    cursor_ = std::clamp(c, 0, static_cast<int>(text_.size()));
  }
  for (const QInputMethodEvent::Attribute& a : event->attributes()) {
    if (a.type != QInputMethodEvent::Selection) continue;
    cursor_ = std::clamp(a.start + a.length, 0, static_cast<int>(text_.size()));
    if (a.length != 0) {
      selStart_ = std::clamp(a.start, 0, static_cast<int>(text_.size()));
      selEnd_ = cursor_;
      if (selEnd_ < selStart_) std::swap(selStart_, selEnd_);
      selDirty_ = true;
    } else {
      if (selStart_ != selEnd_) selDirty_ = true;
      selStart_ = selEnd_ = 0;
    }
  }
  preedit_ = event->preeditString();
  preeditCursor_ = static_cast<int>(preedit_.size());
  hideCursor_ = false;
  preeditFormats_.clear();
  for (const QInputMethodEvent::Attribute& a : event->attributes()) {
    if (a.type == QInputMethodEvent::Cursor) {
      preeditCursor_ = a.start;
      hideCursor_ = a.length == 0;
    } else if (a.type == QInputMethodEvent::TextFormat) {
      const QTextCharFormat format = qvariant_cast<QTextFormat>(a.value).toCharFormat();
      if (format.isValid()) preeditFormats_.append({a.start, a.length, format});
    }
  }
  measured_ = false;
  inkHeight_ = -1;
  window_ = {};
  if (gettingInput) {
    FinishChange();
  } else {
    FinishChange(false);
  }
  update();
}

QVariant TIdentificationField::inputMethodQuery(Qt::InputMethodQuery query) const {
  return inputMethodQuery(query, QVariant());
}

QVariant TIdentificationField::inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const {
  const QPointF point = argument.toPointF();
  switch (query) {
    case Qt::ImEnabled:
      return isEnabled() && !readOnly_;
    case Qt::ImCursorRectangle:
      return CursorRect();
    case Qt::ImAnchorRectangle: {
      const int anchor = selStart_ == selEnd_ ? cursor_ : cursor_ == selStart_ ? selEnd_ : selStart_;
      return CharacterRect(anchor);
    }
    case Qt::ImFont:
      return font();
    case Qt::ImAbsolutePosition:
    case Qt::ImCursorPosition:
      if (!point.isNull()) return XToPosition(qRound(point.x()));
      return cursor_;
    case Qt::ImSurroundingText:
      return text_;
    case Qt::ImCurrentSelection:
      return selectedText();
    case Qt::ImMaximumTextLength:
      return std::numeric_limits<int>::max();
    case Qt::ImAnchorPosition:
      if (selectionStart() == selectionEnd()) return cursor_;
      return selectionStart() == cursor_ ? selectionEnd() : selectionStart();
    case Qt::ImReadOnly:
      return readOnly_;
    case Qt::ImTextBeforeCursor:
      return text_.left(point.isNull() ? cursor_ : XToPosition(qRound(point.x())));
    case Qt::ImTextAfterCursor:
      return text_.mid(point.isNull() ? cursor_ : XToPosition(qRound(point.x())));
    default:
      return QWidget::inputMethodQuery(query);
  }
}

// ---- Keys --------------------------------------------------------------------------------------

bool TIdentificationField::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ContextMenu:
      if (!preedit_.isEmpty()) return true;
      break;
    case QEvent::ShortcutOverride: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key == QKeySequence::Copy || key == QKeySequence::MoveToNextWord || key == QKeySequence::MoveToPreviousWord ||
          key == QKeySequence::MoveToStartOfLine || key == QKeySequence::MoveToEndOfLine ||
          key == QKeySequence::MoveToStartOfDocument || key == QKeySequence::MoveToEndOfDocument ||
          key == QKeySequence::SelectNextWord || key == QKeySequence::SelectPreviousWord ||
          key == QKeySequence::SelectStartOfLine || key == QKeySequence::SelectEndOfLine ||
          key == QKeySequence::SelectStartOfBlock || key == QKeySequence::SelectEndOfBlock ||
          key == QKeySequence::SelectStartOfDocument || key == QKeySequence::SelectAll ||
          key == QKeySequence::SelectEndOfDocument) {
        key->accept();
      } else if (key == QKeySequence::Paste || key == QKeySequence::Cut || key == QKeySequence::Redo ||
                 key == QKeySequence::Undo || key == QKeySequence::DeleteCompleteLine) {
        if (!readOnly_) key->accept();
      } else if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::ShiftModifier ||
                 key->modifiers() == Qt::KeypadModifier) {
        if (key->key() < Qt::Key_Escape) {
          if (!readOnly_) key->accept();
        } else if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
          if (!readOnly_) key->accept();
        } else if (key->key() == Qt::Key_Home || key->key() == Qt::Key_End || key->key() == Qt::Key_Left ||
                   key->key() == Qt::Key_Right) {
          key->accept();
        }
      }
      break;
    }
    case QEvent::WindowActivate:
      QMetaObject::invokeMethod(
          this, [this] {
            if (!hasFocus() && hasSelectedText()) deselect();
          },
          Qt::QueuedConnection);
      break;
    case QEvent::Show:
      if (hasFocus()) {
        blinkEnabled_ = true;
        UpdateCursorBlinking();
        if (CursorShownOnFocus()) SetCursorVisible(true);
      }
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void TIdentificationField::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
    QGuiApplication::inputMethod()->commit();
    if (!(inputMethodHints() & Qt::ImhMultiLine)) QGuiApplication::inputMethod()->hide();
    emit returnPressed();
    edited_ = false;
    emit editingFinished();
    event->ignore();
    return;
  }
  bool unknown = false;
  const bool ltr = layoutDirection() == Qt::LeftToRight;
  if (event == QKeySequence::Undo) {
    if (!readOnly_) undo();
  } else if (event == QKeySequence::Redo) {
    if (!readOnly_) redo();
  } else if (event == QKeySequence::SelectAll) {
    selectAll();
  } else if (event == QKeySequence::Copy) {
    copy();
  } else if (event == QKeySequence::Paste) {  // Ctrl+V, Shift+Insert
    QClipboard::Mode mode = QClipboard::Clipboard;
    if (QGuiApplication::clipboard()->supportsSelection() &&
        event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) && event->key() == Qt::Key_Insert) {
      mode = QClipboard::Selection;
    }
    PasteLine(mode);
  } else if (event == QKeySequence::Cut) {
    cut();
  } else if (event == QKeySequence::DeleteEndOfLine) {
    if (!readOnly_) {
      setSelection(cursor_, static_cast<int>(text_.size()) - cursor_);
      copy();
      del();
    }
  } else if (event == QKeySequence::MoveToStartOfLine || event == QKeySequence::MoveToStartOfBlock) {
    home(false);
  } else if (event == QKeySequence::MoveToEndOfLine || event == QKeySequence::MoveToEndOfBlock) {
    end(false);
  } else if (event == QKeySequence::SelectStartOfLine || event == QKeySequence::SelectStartOfBlock) {
    home(true);
  } else if (event == QKeySequence::SelectEndOfLine || event == QKeySequence::SelectEndOfBlock) {
    end(true);
  } else if (event == QKeySequence::MoveToNextChar) {
    if (hasSelectedText()) {
      MoveCursor(selEnd_, false);
    } else {
      cursorForward(false, ltr ? 1 : -1);
    }
  } else if (event == QKeySequence::SelectNextChar) {
    cursorForward(true, ltr ? 1 : -1);
  } else if (event == QKeySequence::MoveToPreviousChar) {
    if (hasSelectedText()) {
      MoveCursor(selStart_, false);
    } else {
      cursorForward(false, ltr ? -1 : 1);
    }
  } else if (event == QKeySequence::SelectPreviousChar) {
    cursorForward(true, ltr ? -1 : 1);
  } else if (event == QKeySequence::MoveToNextWord) {
    ltr ? cursorWordForward(false) : cursorWordBackward(false);
  } else if (event == QKeySequence::MoveToPreviousWord) {
    ltr ? cursorWordBackward(false) : cursorWordForward(false);
  } else if (event == QKeySequence::SelectNextWord) {
    ltr ? cursorWordForward(true) : cursorWordBackward(true);
  } else if (event == QKeySequence::SelectPreviousWord) {
    ltr ? cursorWordBackward(true) : cursorWordForward(true);
  } else if (event == QKeySequence::Delete) {
    if (!readOnly_) del();
  } else if (event == QKeySequence::DeleteEndOfWord) {
    if (!readOnly_) {
      cursorWordForward(true);
      del();
    }
  } else if (event == QKeySequence::DeleteStartOfWord) {
    if (!readOnly_) {
      cursorWordBackward(true);
      if (hasSelectedText()) del();
    }
  } else if (event == QKeySequence::DeleteCompleteLine) {
    if (!readOnly_) {
      setSelection(0, static_cast<int>(text_.size()));
      copy();
      del();
    }
  } else if (event->modifiers() & Qt::ControlModifier) {
    if (event->key() == Qt::Key_Backspace) {
      if (!readOnly_) {
        cursorWordBackward(true);
        del();
      }
    } else {
      unknown = true;
    }
  } else if (event->key() == Qt::Key_Backspace) {
    if (!readOnly_) backspace();
  } else {
    unknown = true;
  }
  if (event->key() == Qt::Key_Direction_L || event->key() == Qt::Key_Direction_R) {
    setLayoutDirection(event->key() == Qt::Key_Direction_L ? Qt::LeftToRight : Qt::RightToLeft);
    unknown = false;
  }
  if (unknown && !readOnly_) {
    // Qt's QInputControl::isAcceptableInput: printable text, or a zero-width joiner.
    const QString text = event->text();
    bool acceptable = !text.isEmpty() && !(event->modifiers() & Qt::ControlModifier &&
                                            !(event->modifiers() & Qt::ShiftModifier && text.at(0).isPrint()));
    if (acceptable) {
      const QChar c = text.at(0);
      acceptable = c.isPrint() || c.category() == QChar::Other_Format || c.category() == QChar::Other_PrivateUse ||
                   c.category() == QChar::Other_Surrogate;
    }
    if (acceptable) {
      insert(text);
      event->accept();
      UpdateCursorBlinking();
      return;
    }
  }
  if (unknown) {
    event->ignore();
    return;
  }
  if (QGuiApplication::clipboard()->supportsSelection() && hasSelectedText()) {
    QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
  }
  event->accept();
  UpdateCursorBlinking();
}

// ---- The cursor's blink and the focus ------------------------------------------------------------

void TIdentificationField::UpdateCursorBlinking() {
  blinkTimer_.stop();
  if (blinkEnabled_ && !readOnly_) {
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (flashTime >= 2) blinkTimer_.start(flashTime / 2, this);
  }
  blinkStatus_ = true;
  update();
}

bool TIdentificationField::CursorBlinksOverSelection() const {
  QStyleOptionFrame option;
  InitStyleOption(&option);
  return style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &option, this);
}

bool TIdentificationField::CursorShownOnFocus() const {
  return (!hasSelectedText() && preedit_.isEmpty()) || CursorBlinksOverSelection();
}

void TIdentificationField::SetCursorVisible(bool visible) {
  if (cursorVisible_ == visible) return;
  cursorVisible_ = visible;
  update();
}

void TIdentificationField::timerEvent(QTimerEvent* event) {
  if (event->timerId() == blinkTimer_.timerId()) {
    blinkStatus_ = !blinkStatus_;
    update();
  } else if (event->timerId() == dndTimer_.timerId()) {
    Drag();
  } else if (event->timerId() == tripleClickTimer_.timerId()) {
    tripleClickTimer_.stop();
  } else {
    QWidget::timerEvent(event);
  }
}

void TIdentificationField::focusInEvent(QFocusEvent* event) {
  if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
      event->reason() == Qt::ShortcutFocusReason) {
    if (!hasSelectedText()) {
      selectAll();
    } else {
      updateMicroFocus();
    }
  } else if (event->reason() == Qt::MouseFocusReason) {
    updateMicroFocus();
  }
  blinkEnabled_ = true;
  connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this,
          &TIdentificationField::UpdateCursorBlinking, Qt::UniqueConnection);
  UpdateCursorBlinking();
  if (CursorShownOnFocus()) SetCursorVisible(true);
  update();
}

void TIdentificationField::focusOutEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) deselect();
  SetCursorVisible(false);
  blinkEnabled_ = false;
  disconnect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this,
             &TIdentificationField::UpdateCursorBlinking);
  UpdateCursorBlinking();
  if (reason != Qt::PopupFocusReason ||
      !(QApplication::activePopupWidget() && QApplication::activePopupWidget()->parentWidget() == this)) {
    if (edited_) {
      emit editingFinished();
      edited_ = false;
    }
  }
  QWidget::focusOutEvent(event);
}

void TIdentificationField::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
      event->type() == QEvent::LayoutDirectionChange) {
    measured_ = false;
    inkHeight_ = -1;
    window_ = {};
    update();
  } else if (event->type() == QEvent::ActivationChange) {
    if (!palette().isEqual(QPalette::Active, QPalette::Inactive)) update();
  }
  QWidget::changeEvent(event);
}

// ---- The mouse ---------------------------------------------------------------------------------------

void TIdentificationField::mousePressEvent(QMouseEvent* event) {
  mousePress_ = event->position().toPoint();
  if (event->button() == Qt::RightButton) return;
  if (tripleClickTimer_.isActive() &&
      (event->position().toPoint() - tripleClick_).manhattanLength() < QApplication::startDragDistance()) {
    selectAll();
    return;
  }
  // As Qt's: Shift extends the selection only where the input method predicts nothing.
  const bool mark = (event->modifiers() & Qt::ShiftModifier) && (inputMethodHints() & Qt::ImhNoPredictiveText);
  const int position = XToPosition(event->position().toPoint().x());
  if (!mark && event->button() == Qt::LeftButton && InSelection(event->position().toPoint().x())) {
    if (!dndTimer_.isActive()) dndTimer_.start(QApplication::startDragTime(), this);
  } else {
    MoveCursor(position, mark);
  }
}

void TIdentificationField::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  if (dndTimer_.isActive()) {
    if ((mousePress_ - event->position().toPoint()).manhattanLength() > QApplication::startDragDistance()) Drag();
    return;
  }
  if (!preedit_.isEmpty()) {
    const int start = XToPosition(mousePress_.x());
    const int current = XToPosition(event->position().toPoint().x());
    if (start != current) setSelection(start, current - start);
    return;
  }
  MoveCursor(XToPosition(event->position().toPoint().x()), true);
}

void TIdentificationField::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && dndTimer_.isActive()) {
    dndTimer_.stop();
    deselect();
    return;
  }
  if (QGuiApplication::clipboard()->supportsSelection()) {
    if (event->button() == Qt::LeftButton) {
      if (hasSelectedText()) QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
    } else if (!readOnly_ && event->button() == Qt::MiddleButton && rect().contains(event->position().toPoint())) {
      // The middle button pastes the selection where the window system has one (X11).
      deselect();
      PasteLine(QClipboard::Selection);
    }
  }
}

void TIdentificationField::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  int position = XToPosition(event->position().toPoint().x());
  if (!preedit_.isEmpty()) {
    const int preeditPosition = cursor_;
    const int inPreedit = position - cursor_;
    const int preeditLength = static_cast<int>(preedit_.size());
    const qsizetype before = text_.size();
    CommitPreedit();
    const int grown = static_cast<int>(text_.size() - before);
    if (inPreedit >= 0 && inPreedit <= preeditLength) {
      position = grown == 0 ? -1 : std::clamp(position, preeditPosition, preeditPosition + grown);
    } else if (position > preeditPosition) {
      position += grown - preeditLength;
    }
  }
  if (position >= 0) SelectWordAt(position);
  tripleClickTimer_.start(QApplication::doubleClickInterval(), this);
  tripleClick_ = event->position().toPoint();
}

// ---- The menu ----------------------------------------------------------------------------------------

QMenu* TIdentificationField::createStandardContextMenu() {
  // Qt's own menu of its line edit, in the student's language through Qt's translations.
  auto* menu = new QMenu(this);
  menu->setObjectName("qt_edit_menu");
  const auto add = [&](const QString& text, const char* name, bool enabled, auto slot) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setEnabled(enabled);
    if (QIcon::hasThemeIcon(name)) action->setIcon(QIcon::fromTheme(name));
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  if (!readOnly_) {
    add(WithKey(Translated("&Undo"), QKeySequence::Undo), "edit-undo", isUndoAvailable(), [this] { undo(); });
    add(WithKey(Translated("&Redo"), QKeySequence::Redo), "edit-redo", isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add(WithKey(Translated("Cu&t"), QKeySequence::Cut), "edit-cut", hasSelectedText(), [this] { cut(); });
  }
  add(WithKey(Translated("&Copy"), QKeySequence::Copy), "edit-copy", hasSelectedText(), [this] { copy(); });
  if (!readOnly_) {
    add(WithKey(Translated("&Paste"), QKeySequence::Paste), "edit-paste",
        !QGuiApplication::clipboard()->text().isEmpty(), [this] { PasteLine(); });
    add(Translated("Delete"), "edit-delete", !text_.isEmpty() && hasSelectedText(),
        [this] { DeleteSelectedByMenu(); });
  }
  if (!menu->isEmpty()) menu->addSeparator();
  add(WithKey(Translated("Select All"), QKeySequence::SelectAll), "edit-select-all",
      !text_.isEmpty() && !(selStart_ == 0 && selEnd_ == text_.size()), [this] { selectAll(); });
  return menu;
}

void TIdentificationField::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

// ---- Drag and drop -----------------------------------------------------------------------------------

void TIdentificationField::Drag() {
  dndTimer_.stop();
  auto* data = new QMimeData;
  data->setText(selectedText());
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  const Qt::DropAction action = drag->exec(Qt::CopyAction);
  if (action == Qt::MoveAction && !readOnly_ && drag->target() != this) {
    RemoveSelectedText();
    FinishChange();
  }
}

void TIdentificationField::dragMoveEvent(QDragMoveEvent* event) {
  if (!readOnly_ && event->mimeData()->hasFormat("text/plain")) {
    event->acceptProposedAction();
    MoveCursor(XToPosition(event->position().toPoint().x()), false);
    cursorVisible_ = true;
    update();
  }
}

void TIdentificationField::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TIdentificationField::dragLeaveEvent(QDragLeaveEvent*) {
  if (cursorVisible_) {
    cursorVisible_ = false;
    update();
  }
}

void TIdentificationField::dropEvent(QDropEvent* event) {
  const QString str = LineOf(event->mimeData()->text());
  if (event->mimeData()->text().isNull() || readOnly_) {
    event->ignore();
    update();
    return;
  }
  if (event->source() == this && event->dropAction() == Qt::CopyAction) deselect();
  const int position = XToPosition(event->position().toPoint().x());
  const int oldStart = selectionStart();
  const int oldEnd = selectionEnd();
  MoveCursor(position, false);
  cursorVisible_ = false;
  event->acceptProposedAction();
  insert(str);
  const int length = static_cast<int>(str.size());
  if (event->source() == this) {
    if (event->dropAction() == Qt::MoveAction) {
      if (position > oldStart && position <= oldEnd) {
        setSelection(oldStart, length);
      } else if (position > oldEnd) {
        setSelection(position - length, length);
      } else {
        setSelection(position, length);
      }
    } else {
      setSelection(position, length);
    }
  }
}

}  // namespace physlabs
