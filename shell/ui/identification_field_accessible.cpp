// SPDX-License-Identifier: GPL-3.0-or-later
// The identification field as a screen reader reads it: as Qt reads its line edit (Qt 6.4,
// QAccessibleLineEdit): editable text named by its prompt, its text, cursor and selection,
// its characters' places (in the screen's pixels, as every place the windows report) and the
// editing a reader may do.
#include "identification_field_accessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

#include "identification_field.h"
#include "screen_pixels.h"

namespace physlabs {
namespace {

// An adapter with no text of its own: each answer is read from the live field, and each edit goes
// straight back to it. Offsets count QString characters, with `end` exclusive, while places are
// converted between Qt's coordinates and screen pixels on the way out and in.
class FieldAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
 public:
  explicit FieldAccessible(TIdentificationField* field) : QAccessibleWidget(field, QAccessible::EditableText) {
    // Objects connected to either of these signals are reported as controlled by the field.
    addControllingSignal(QStringLiteral("textChanged(QString)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
  }

  // The unchecked cast holds because the constructor accepts no other widget type.
  TIdentificationField* Field() const { return static_cast<TIdentificationField*>(widget()); }

  QRect rect() const override { return ToScreenPixels(QAccessibleWidget::rect(), *Field()); }

  QString text(QAccessible::Text t) const override {
    QString str;
    if (t == QAccessible::Value) str = Field()->text();
    // An empty field also falls through to the base class, as does every kind of text other than
    // the value.
    if (str.isEmpty()) str = QAccessibleWidget::text(t);
    return str;
  }
  void setText(QAccessible::Text t, const QString& text) override {
    if (t != QAccessible::Value) {
      QAccessibleWidget::setText(t, text);
      return;
    }
    Field()->setText(text);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    if (Field()->isReadOnly()) state.readOnly = true;
    state.selectableText = true;
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    // Each cast moves the pointer to its own base subobject; a bare `this` turned into `void*`
    // would have the wrong address for the caller.
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  // The text interface.
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }
  int cursorPosition() const override { return Field()->cursorPosition(); }
  // At the end of the text there is no character, so the rectangle is empty. Otherwise it is built
  // in field coordinates, moved to global ones and only then converted to screen pixels.
  QRect characterRect(int offset) const override {
    const QString ch = text(offset, offset + 1);
    if (ch.isEmpty()) return {};
    const QFontMetrics fm(Field()->font());
    // As Qt's: the character's x in the line, the font's height, from the field's top.
    const QRect local = Field()->CharacterRect(offset);
    QRect r(local.x(), 0, fm.horizontalAdvance(ch), fm.height());
    r.moveTo(Field()->mapToGlobal(r.topLeft()));
    return ToScreenPixels(r, *Field());
  }
  int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
  // Undoes the conversions of characterRect in reverse order.
  int offsetAtPoint(const QPoint& point) const override {
    return Field()->PositionAt(Field()->mapFromGlobal(FromScreenPixels(point, *Field())));
  }
  // With characters 2 to 4 selected, start is 2, the size 3 and end 5. An index other than 0 gives
  // 0 and 0.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0) return;
    *start = Field()->selectionStart();
    *end = *start + static_cast<int>(Field()->selectedText().size());
  }
  QString text(int start, int end) const override {
    // Without this check, start 3 and end 2 would call mid(3, -1), which returns everything from 3
    // on.
    if (start > end) return {};
    return Field()->text().mid(start, end - start);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    // An offset of -2 is taken as the cursor's position; the base class then finds the boundaries.
    if (offset == -2) offset = cursorPosition();
    return QAccessibleTextInterface::textBeforeOffset(offset, type, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    if (offset == -2) offset = cursorPosition();
    return QAccessibleTextInterface::textAfterOffset(offset, type, start, end);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    if (offset == -2) offset = cursorPosition();
    return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
  }
  void removeSelection(int index) override {
    if (index == 0) Field()->deselect();
  }
  void setCursorPosition(int position) override { Field()->setCursorPosition(position); }
  void setSelection(int index, int start, int end) override {
    // Qt's line edit wants a length, not an end: 2 and 5 become setSelection(2, 3).
    if (index == 0) Field()->setSelection(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Field()->text().size()); }
  void scrollToSubstring(int start, int end) override {
    // The line edit scrolls to keep its cursor visible, so the start, set last, wins when the
    // range is wider than the field. The cursor stays there.
    Field()->setCursorPosition(end);
    Field()->setCursorPosition(start);
  }

  // The editable text interface.
  void deleteText(int start, int end) override { Field()->setText(Field()->text().remove(start, end - start)); }
  void insertText(int offset, const QString& text) override { Field()->setText(Field()->text().insert(offset, text)); }
  // The new text is set as a whole: "abcd" with start 1, end 3 and "X" becomes "aXd", and the
  // cursor moves to the end.
  void replaceText(int start, int end, const QString& text) override {
    Field()->setText(Field()->text().replace(start, end - start, text));
  }
};

}  // namespace

// The caller takes over the new object; nothing here keeps or deletes it.
QAccessibleInterface* NewFieldAccessible(TIdentificationField* field) { return new FieldAccessible(field); }

}  // namespace physlabs
