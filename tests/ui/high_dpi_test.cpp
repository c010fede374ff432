// SPDX-License-Identifier: GPL-3.0-or-later
// The windows at 200 %, under the offscreen platform scaled by 2: what the accessibility
// layer reports stands in the screen's own pixels, where a magnifier that follows the focus
// looks, and the error box's icon is drawn for the screen's pixels, not enlarged.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "application.h"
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

  // A widget's rectangle on the screen in the screen's pixels: twice Qt's from the corner.
  static QRect OnScreen(const QWidget* widget, QRect local) {
    const QPoint topLeft = widget->mapToGlobal(local.topLeft());
    return QRect(topLeft * 2, local.size() * 2);
  }

 private slots:
  void theScreenIsScaledByTwo() {
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().topLeft(), QPoint(0, 0));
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

  void theErrorBoxsIconIsDrawnForTheScreensPixels() {
    QPixmap icon;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      icon = box->iconPixmap();
      box->accept();
    });
    MessageBoxReporter().ShowError("plate", "'abc' is not a valid floating point value.");
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.devicePixelRatio(), 2.0);  // two of the screen's pixels a pixel, not enlarged
    QCOMPARE(icon.size(), icon.deviceIndependentSize().toSize() * 2);
    QVERIFY(icon.deviceIndependentSize().width() >= 32);
  }
};

}  // namespace physlabs

int main(int argc, char* argv[]) {
  qputenv("QT_SCALE_FACTOR", "2");
  QApplication application(argc, argv);
  physlabs::HighDpiTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "high_dpi_test.moc"
