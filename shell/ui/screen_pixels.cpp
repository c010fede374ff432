// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_pixels.h"

#include <QAccessible>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace physlabs {

// Qt keeps each screen's top-left corner in both its own and the screen's pixels and scales
// from there, rounding as here.
QRect ToScreenPixels(const QRect& rect, const QWidget& widget) {
  const QScreen* screen = widget.screen();
  const qreal ratio = screen->devicePixelRatio();
  const QPointF origin = screen->geometry().topLeft();
  const QPointF topLeft = origin + (QPointF(rect.topLeft()) - origin) * ratio;
  return QRect(topLeft.toPoint(), (QSizeF(rect.size()) * ratio).toSize());
}

QPoint FromScreenPixels(QPoint point, const QWidget& widget) {
  const QScreen* screen = widget.screen();
  const QPointF origin = screen->geometry().topLeft();
  return (origin + (QPointF(point) - origin) / screen->devicePixelRatio()).toPoint();
}

namespace {

// Everything is Qt's own (names, states, actions, the editable text, values) but the places.
// Qt's interface stays in Qt's accessibility cache beside this one, under the same object:
// Qt finds this one first (the cache gives the newest entry of an object) and deletes both
// when the object goes; whichever goes first, the other is not deleted twice. (A debug build
// of Qt asserts that an object enters the cache once; release builds, as Debian's, do not.)
class ScreenPixelsAccessible : public QAccessibleInterface, public QAccessibleTextInterface {
 public:
  // `widget`: the widget that the object is drawn in (a menu's item is drawn in its menu).
  ScreenPixelsAccessible(QAccessibleInterface* qt, QWidget* widget)
      : qt_(qt), qtId_(QAccessible::uniqueId(qt)), widget_(widget) {}

  ~ScreenPixelsAccessible() override {
    if (QAccessible::accessibleInterface(qtId_) == qt_) QAccessible::deleteAccessibleInterface(qtId_);
  }

  bool isValid() const override { return qt_->isValid(); }
  QObject* object() const override { return qt_->object(); }
  QWindow* window() const override { return qt_->window(); }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    return qt_->relations(match);
  }
  QAccessibleInterface* focusChild() const override { return qt_->focusChild(); }
  QAccessibleInterface* parent() const override { return qt_->parent(); }
  QAccessibleInterface* child(int index) const override { return Wrapped(qt_->child(index)); }
  int childCount() const override { return qt_->childCount(); }
  int indexOfChild(const QAccessibleInterface* child) const override { return qt_->indexOfChild(child); }
  QString text(QAccessible::Text t) const override { return qt_->text(t); }
  void setText(QAccessible::Text t, const QString& text) override { qt_->setText(t, text); }
  QAccessible::Role role() const override { return qt_->role(); }
  QAccessible::State state() const override { return qt_->state(); }
  QColor foregroundColor() const override { return qt_->foregroundColor(); }
  QColor backgroundColor() const override { return qt_->backgroundColor(); }

  QRect rect() const override { return Scaled(qt_->rect()); }

  // The children's places are in the screen's pixels too (each child is a widget wrapped
  // likewise, or one of our own interfaces), so the point is found among them as it is given.
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = childCount() - 1; i >= 0; --i) {
      QAccessibleInterface* candidate = child(i);
      if (candidate != nullptr && candidate->isValid() && candidate->rect().contains(x, y)) return candidate;
    }
    return nullptr;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) {
      return qt_->textInterface() != nullptr ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
    }
    return qt_->interface_cast(type);
  }

  // The text interface: Qt's, with the characters' places in the screen's pixels.
  void selection(int index, int* start, int* end) const override { Text()->selection(index, start, end); }
  int selectionCount() const override { return Text()->selectionCount(); }
  void addSelection(int start, int end) override { Text()->addSelection(start, end); }
  void removeSelection(int index) override { Text()->removeSelection(index); }
  void setSelection(int index, int start, int end) override { Text()->setSelection(index, start, end); }
  int cursorPosition() const override { return Text()->cursorPosition(); }
  void setCursorPosition(int position) override { Text()->setCursorPosition(position); }
  QString text(int start, int end) const override { return Text()->text(start, end); }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                           int* end) const override {
    return Text()->textBeforeOffset(offset, type, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                          int* end) const override {
    return Text()->textAfterOffset(offset, type, start, end);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                       int* end) const override {
    return Text()->textAtOffset(offset, type, start, end);
  }
  int characterCount() const override { return Text()->characterCount(); }
  QRect characterRect(int offset) const override { return Scaled(Text()->characterRect(offset)); }
  int offsetAtPoint(const QPoint& point) const override {
    return widget_ != nullptr ? Text()->offsetAtPoint(FromScreenPixels(point, *widget_)) : -1;
  }
  void scrollToSubstring(int start, int end) override { Text()->scrollToSubstring(start, end); }
  QString attributes(int offset, int* start, int* end) const override {
    return Text()->attributes(offset, start, end);
  }

 private:
  QAccessibleTextInterface* Text() const { return qt_->textInterface(); }

  // A child that stands for no widget, such as a menu's item, which Qt makes by itself and not
  // through the factories: wrapped likewise the first time, and found in Qt's cache after.
  QAccessibleInterface* Wrapped(QAccessibleInterface* child) const {
    if (child == nullptr || child->object() == nullptr || child->object()->isWidgetType() ||
        dynamic_cast<ScreenPixelsAccessible*>(child) != nullptr || widget_ == nullptr) {
      return child;
    }
    auto* wrapper = new ScreenPixelsAccessible(child, widget_);
    QAccessible::registerAccessibleInterface(wrapper);
    return wrapper;
  }

  // An empty rectangle (a hidden widget) stays empty.
  QRect Scaled(const QRect& rect) const {
    return rect.isEmpty() || widget_ == nullptr ? rect : ToScreenPixels(rect, *widget_);
  }

  QAccessibleInterface* qt_;
  QAccessible::Id qtId_;
  QPointer<QWidget> widget_;
};

// The widgets whose interface is being asked of Qt just now: the factory stands aside for
// them, and only for them (Qt's interface may ask for others while it is made).
std::vector<QObject*>& AskingQt() {
  static std::vector<QObject*> objects;
  return objects;
}

}  // namespace

QAccessibleInterface* InScreenPixels(QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  std::vector<QObject*>& asking = AskingQt();
  if (std::find(asking.begin(), asking.end(), object) != asking.end()) return nullptr;
  asking.push_back(object);
  QAccessibleInterface* qt = QAccessible::queryAccessibleInterface(object);
  asking.erase(std::find(asking.begin(), asking.end(), object));
  if (qt == nullptr || qt->object() != object) return nullptr;
  return new ScreenPixelsAccessible(qt, static_cast<QWidget*>(object));
}

}  // namespace physlabs
