// SPDX-License-Identifier: GPL-3.0-or-later
// The windows at 200 %, under the offscreen platform scaled by 2 (or by the factor of
// QT_SCREEN_SCALE_FACTORS when it is set): what the accessibility layer reports stands in the
// screen's own pixels, where a magnifier that follows the focus looks, and the error box's icon
// is drawn for the screen's pixels, not enlarged.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>

#include "application.h"
#include "error_box_texts.h"
#include "message_box_reporter.h"
#include "plate_lab.h"
#include "program_driver.h"
#include "recording_reporter.h"
#include "string_grid.h"
#include "unit1.h"
#include "unit2.h"

namespace physlabs {

class HighDpiTest : public QObject {
  Q_OBJECT

  RecordingReporter reporter_;

 public:
  static qreal Expected() {
    const QByteArray factors = qgetenv("QT_SCREEN_SCALE_FACTORS");
    return factors.isEmpty() ? 2.0 : factors.toDouble();
  }

 private:
  // A widget's rectangle on the screen in the screen's pixels: Qt's scaled from the screen's
  // corner, which is at (0, 0).
  static QRect OnScreen(const QWidget* widget, QRect local) {
    const QPointF topLeft = QPointF(widget->mapToGlobal(local.topLeft())) * Expected();
    return QRect(topLeft.toPoint(), (QSizeF(local.size()) * Expected()).toSize());
  }

  // Every object under `object` that stands for a shown widget, and whether its place is the
  // widget's on the screen; the table's cells have a test of their own.
  static void Walk(QAccessibleInterface* object, QSet<QWidget*>& reached, QStringList& misplaced) {
    auto* widget = qobject_cast<QWidget*>(object->object());
    if (widget != nullptr && widget->isVisible()) {
      reached.insert(widget);
      const QRect expected = OnScreen(widget, widget->rect());
      if (object->rect() != expected) {
        QString line;
        QDebug(&line) << widget << object->rect() << "on the screen" << expected;
        misplaced << line;
      }
    }
    if (object->role() == QAccessible::Table) return;
    for (int i = 0; i < object->childCount(); ++i) {
      if (QAccessibleInterface* child = object->child(i)) Walk(child, reached, misplaced);
    }
  }

  // The deepest object at a point, as the accessibility bus finds it.
  static QAccessibleInterface* DeepestAt(QAccessibleInterface* object, QPoint point) {
    while (QAccessibleInterface* child = object->childAt(point.x(), point.y())) object = child;
    return object;
  }

  // A text's second character (the first where there is one) lies within its widget on the
  // screen, as wide as the font draws it there.
  static void CheckCharacter(QWidget* widget) {
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(widget)->textInterface();
    QVERIFY(text != nullptr);
    const int offset = text->characterCount() > 1 ? 1 : 0;
    const QRect character = text->characterRect(offset);
    QVERIFY2(OnScreen(widget, widget->rect()).contains(character), qPrintable(widget->objectName()));
    const qreal advance = QFontMetricsF(widget->font()).horizontalAdvance(text->text(offset, offset + 1));
    QVERIFY2(qAbs(character.width() - advance * Expected()) <= 1.0, qPrintable(widget->objectName()));
  }

 private slots:
  void theScreenIsScaled() {
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), Expected());
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().topLeft(), QPoint(0, 0));
  }

  // All that a screen reader reaches from each window: the button, the field, the instruction,
  // the scroll area and its bars, the table, the panels and the pictures.
  void everyObjectOfTheWindowsIsInTheScreensPixels() {
    auto app = StartProgram(plate::Lab(), reporter_, "/usr/bin/plate");
    TForm1& form1 = app->Form1();
    TypeOver(form1.Edit, "37");
    QSet<QWidget*> reached;
    QStringList misplaced;
    Walk(QAccessible::queryAccessibleInterface(&form1), reached, misplaced);
    QVERIFY(reached.contains(form1.Button1) && reached.contains(form1.Edit));
    CheckCharacter(form1.Edit);
    // a point in the screen's pixels finds the button under it
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(form1.Button1);
    QCOMPARE(DeepestAt(QAccessible::queryAccessibleInterface(&form1), button->rect().center()), button);

    QTest::mouseClick(form1.Button1, Qt::LeftButton);
    TForm2& form2 = app->Form2();
    Walk(QAccessible::queryAccessibleInterface(&form2), reached, misplaced);
    QVERIFY(form2.Memo1 != nullptr);
    QVERIFY(reached.contains(form2.Memo1) && reached.contains(form2.StringGrid1));
    QVERIFY(reached.contains(form2.ScrollArea));
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join('\n')));
    CheckCharacter(form2.Memo1);
  }

  void theWindowsTheTableAndItsCellsAreInTheScreensPixels() {
    auto app = StartProgram(plate::Lab(), reporter_, "/usr/bin/plate");
    TypeOver(app->Form1().Edit, "37");
    QTest::mouseClick(app->Form1().Button1, Qt::LeftButton);
    TForm2& form2 = app->Form2();
    TStringGrid* grid = form2.StringGrid1;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    QCOMPARE(table->rect(), OnScreen(grid, grid->rect()));
    QAccessibleInterface* cell = table->tableInterface()->cellAt(2, 3);
    const QRect visual = grid->visualRect(grid->model()->index(2, 3));
    QCOMPARE(cell->rect(), OnScreen(grid->viewport(), visual));
    // and a point in the screen's pixels finds the cell under it
    const QPoint centre = cell->rect().center();
    QCOMPARE(table->childAt(centre.x(), centre.y()), cell);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form2);
    QCOMPARE(window->rect(), OnScreen(&form2, form2.rect()));
  }

  // The field's menu and the table's, as Shift+F10 opens them: each menu and each of its items,
  // and the point at an item's centre finds the item.
  void theContextMenusAndTheirItemsAreInTheScreensPixels() {
    auto app = StartProgram(plate::Lab(), reporter_, "/usr/bin/plate");
    TypeOver(app->Form1().Edit, "37");
    QSet<QWidget*> reached;
    QStringList misplaced;
    int items = 0;
    const auto openMenu = [&](QWidget* owner) {
      bool checked = false;
      // After the event: the field's menu pops up, the table's runs its own loop.
      QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        QAccessibleInterface* object = QAccessible::queryAccessibleInterface(menu);
        Walk(object, reached, misplaced);
        for (int i = 0; i < object->childCount(); ++i) {
          QAccessibleInterface* item = object->child(i);
          auto* action = qobject_cast<QAction*>(item->object());
          if (action == nullptr || action->isSeparator() || !action->isVisible()) continue;
          ++items;
          const QRect expected = OnScreen(menu, menu->actionGeometry(action));
          const QPoint centre = item->rect().center();
          if (item->rect() != expected || object->childAt(centre.x(), centre.y()) != item) {
            QString line;
            QDebug(&line) << action->text() << item->rect() << "on the screen" << expected;
            misplaced << line;
          }
        }
        checked = true;
        menu->close();
      });
      const QPoint centre = owner->rect().center();
      QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, owner->mapToGlobal(centre));
      QApplication::sendEvent(owner, &event);
      QTRY_VERIFY(checked);
    };
    openMenu(app->Form1().Edit);
    QTest::mouseClick(app->Form1().Button1, Qt::LeftButton);
    openMenu(app->Form2().StringGrid1);
    QVERIFY(items >= 2);  // "Копировать таблицу" and the field's own
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join('\n')));
  }

  void theErrorBoxsControlsAreInTheScreensPixels() {
    QSet<QWidget*> reached;
    QStringList misplaced;
    QAccessibleInterface* found = nullptr;
    QAccessibleInterface* ok = nullptr;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      QAccessibleInterface* object = QAccessible::queryAccessibleInterface(box);
      Walk(object, reached, misplaced);
      ok = QAccessible::queryAccessibleInterface(box->button(QMessageBox::Ok));
      found = DeepestAt(object, ok->rect().center());
      box->accept();
    });
    MessageBoxReporter().ShowError("plate", physlabs::NotAFloatBox("abc"));
    QVERIFY(ok != nullptr);
    QCOMPARE(found, ok);
    QVERIFY(reached.size() >= 4);  // the box, its text, its icon and the button at least
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join('\n')));
  }

  void theErrorBoxsIconIsDrawnForTheScreensPixels() {
    QPixmap icon;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      icon = box->iconPixmap();
      box->accept();
    });
    MessageBoxReporter().ShowError("plate", physlabs::NotAFloatBox("abc"));
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.devicePixelRatio(), Expected());  // the screen's pixels, not enlarged
    QCOMPARE(icon.size(), (icon.deviceIndependentSize() * Expected()).toSize());
    QVERIFY(icon.deviceIndependentSize().width() >= 32);
  }
};

}  // namespace physlabs

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_SCREEN_SCALE_FACTORS")) qputenv("QT_SCALE_FACTOR", "2");
  QApplication application(argc, argv);
  physlabs::HighDpiTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "high_dpi_test.moc"
