// SPDX-License-Identifier: GPL-3.0-or-later
// The identification field: one line of any length, a widget of its own that behaves, looks
// and reads to a screen reader as Qt's line edit, but lays out only the characters around
// what is on show, so that a pasted page (or twenty megabytes) costs its text's size and not
// Qt's forty bytes a character of shaped glyphs. Whatever is pasted or dropped into it ends
// at its first line break (PastedLine); typed text goes in as typed.
#pragma once

#include <QBasicTimer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPoint>
#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <memory>
#include <vector>

class QMenu;
class QStyleOptionFrame;

namespace physlabs {

class TIdentificationField : public QWidget {
  Q_OBJECT

 public:
  explicit TIdentificationField(QWidget* parent);
  ~TIdentificationField() override;

  QString text() const { return text_; }
  void setText(const QString& text);
  void clear() { setText(QString()); }
  bool isReadOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly);

  int cursorPosition() const { return cursor_; }
  void setCursorPosition(int position);
  bool hasSelectedText() const { return !text_.isEmpty() && selEnd_ > selStart_; }
  QString selectedText() const;
  int selectionStart() const { return hasSelectedText() ? selStart_ : -1; }
  int selectionEnd() const { return hasSelectedText() ? selEnd_ : -1; }
  int selectionLength() const { return selectionEnd() - selectionStart(); }
  void setSelection(int start, int length);
  void selectAll();
  void deselect();

  void cursorForward(bool mark, int steps = 1);
  void cursorBackward(bool mark, int steps = 1) { cursorForward(mark, -steps); }
  void cursorWordForward(bool mark);
  void cursorWordBackward(bool mark);
  void home(bool mark) { MoveCursor(0, mark); }
  void end(bool mark) { MoveCursor(static_cast<int>(text_.size()), mark); }

  void backspace();
  void del();
  void insert(const QString& text);
  void undo();
  void redo();
  bool isUndoAvailable() const { return !readOnly_ && undoState_ > 0; }
  bool isRedoAvailable() const { return !readOnly_ && undoState_ < static_cast<int>(history_.size()); }

  void copy() const;
  void cut();
  void paste() { PasteLine(); }
  // Pastes the clipboard's (or, on X11, the selection's) text up to its first line break,
  // in place of the selected text, as one step of the undo history.
  void PasteLine(QClipboard::Mode mode = QClipboard::Clipboard);

  QMenu* createStandardContextMenu();
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  Q_INVOKABLE QVariant inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const;

  // For the accessible interface: in the widget's coordinates.
  QRect CharacterRect(int position) const;
  int PositionAt(QPoint point) const;

 signals:
  void textChanged(const QString& text);
  void textEdited(const QString& text);
  void cursorPositionChanged(int from, int to);
  void selectionChanged();
  void returnPressed();
  void editingFinished();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The undo history as Qt's line edit keeps it (Qt 6.4, qwidgetlinecontrol.cpp), each of its
  // commands of one character here a run of them: the same steps, undone and redone to the
  // same text, cursor and selection, at the cost of the characters themselves (a pasted text
  // shares the paste's storage) rather than Qt's 16 bytes a character.
  enum ECommand : unsigned char { Separator, Insert, Remove, Delete, RemoveSelection, DeleteSelection, SetSelection };
  struct TCommand {
    ECommand Type;
    int Position;
    QString Text;  // inserted or removed
    int SelectionStart;
    int SelectionEnd;
  };
  void AddCommand(TCommand command, int cursorForSeparator);
  void InternalInsert(const QString& text);
  void InternalDelete(bool wasBackspace, int length);
  void RemoveSelectedText();
  void InternalDeselect();
  void InternalUndo();
  void InternalRedo();
  void InternalSetText(const QString& text, int cursor);
  void MoveCursor(int position, bool mark);
  void FinishChange(bool edited = true);
  void TextChanged();  // the layout measured again when next needed
  // `s` into the text at `position`, an empty text taking `s`'s own storage.
  void InsertIntoText(int position, const QString& s);
  void CommitPreedit();
  void SelectWordAt(int position);
  void UpdateCursorBlinking();
  void SetCursorVisible(bool visible);
  // The style's word on a cursor over a selection, and whether the focus shows the cursor.
  bool CursorBlinksOverSelection() const;
  bool CursorShownOnFocus() const;
  void DeleteSelectedByMenu();
  void Drag();

  // The layout, of a window of characters at a time (identification_field_paint.cpp). The
  // whole line is measured in pieces that end where Qt's layout ends an item, each as wide
  // by itself as within the line; a window of pieces is laid out to paint, to find a
  // position's x and an x's position.
  struct TPiece {
    int Start;
    qint64 Left;  // the line's width before it, in 64ths of a pixel
    qint64 Width;
  };
  struct TWindow {
    int Start = 0;
    int End = -1;
    qreal Offset = 0;  // the line's x of the window's own 0
    bool WithPreedit = false;
    std::unique_ptr<QTextLayout> Layout;
  };
  void Measure() const;
  void MeasurePieces(int start, int end, std::vector<TPiece>& out) const;
  const TPiece& PieceAt(int position) const;
  int PieceEnd(const TPiece& piece) const;
  const TWindow& WindowAround(int from, int to) const;
  const TWindow& WindowAtX(qreal x) const;
  std::unique_ptr<QTextLayout> LayoutOf(int start, int end, bool withPreedit) const;
  qreal LineX(int position) const;  // of a position of the text, with the input method's text
  qreal NaturalWidth() const;
  int LineAscent() const;
  int LineHeight() const;
  int LineXToPosition(qreal x, QTextLine::CursorPosition betweenOrOn = QTextLine::CursorBetweenCharacters) const;
  int NextCursorPosition(int position, QTextLayout::CursorMode mode) const;
  int PreviousCursorPosition(int position, QTextLayout::CursorMode mode) const;
  int InkHeight() const;
  QRect ContentsRect() const;
  int XToPosition(int x, QTextLine::CursorPosition betweenOrOn = QTextLine::CursorBetweenCharacters) const;
  QRect CursorRect() const;
  bool InSelection(int x) const;
  void InitStyleOption(QStyleOptionFrame* option) const;

  QString text_;
  int cursor_ = 0;
  int selStart_ = 0;
  int selEnd_ = 0;
  int lastCursor_ = 0;
  bool readOnly_ = false;
  bool textDirty_ = false;
  bool selDirty_ = false;
  bool edited_ = false;
  QString preedit_;
  int preeditCursor_ = 0;
  bool hideCursor_ = false;
  QList<QTextLayout::FormatRange> preeditFormats_;  // from the input method's position

  std::vector<TCommand> history_;
  int undoState_ = 0;
  bool separator_ = false;

  bool cursorVisible_ = false;
  bool blinkStatus_ = false;  // as Qt's: off until the field first gains or loses the focus
  bool blinkEnabled_ = false;
  QBasicTimer blinkTimer_;
  QBasicTimer dndTimer_;
  QBasicTimer tripleClickTimer_;
  QPoint tripleClick_;
  QPoint mousePress_;
  int hscroll_ = 0;
  int vscroll_ = 0;

  mutable bool measured_ = false;
  mutable std::vector<TPiece> pieces_;
  mutable qint64 width_ = 0;
  mutable qreal preeditWidth_ = 0;
  mutable int ascent_ = 0;
  mutable int height_ = 0;
  mutable int inkHeight_ = -1;
  mutable TWindow window_;
};

}  // namespace physlabs
