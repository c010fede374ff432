// SPDX-License-Identifier: GPL-3.0-or-later
// Two screens side by side, the left at 100 % and the right at 200 % (offscreen screens of
// 1600 x 1000 pixels each): a window on either reports its places in the pixels of the screen
// it is on, counted from that screen's corner, which stands at the same place in Qt's
// coordinates and in the screens' pixels.
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTest>
#include <unistd.h>

#include "application.h"
#include "plate_lab.h"
#include "program_driver.h"
#include "recording_reporter.h"
#include "unit1.h"

namespace physlabs {

class MixedDpiTest : public QObject {
  Q_OBJECT

  RecordingReporter reporter_;

  static QScreen* Screen(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens()) {
      if (screen->name() == name) return screen;
    }
    return nullptr;
  }

 private slots:
  void theScreensStandSideBySide() {
    QScreen* right = Screen("right");
    QVERIFY(Screen("left") != nullptr && right != nullptr);
    QCOMPARE(Screen("left")->devicePixelRatio(), 1.0);
    QCOMPARE(right->devicePixelRatio(), 2.0);
    QCOMPARE(right->geometry(), QRect(1600, 0, 800, 500));
  }

  void eachWindowReportsThePixelsOfItsScreen() {
    QFETCH(QString, screenName);
    QFETCH(qreal, ratio);
    auto app = StartProgram(plate::Lab(), reporter_, "/usr/bin/plate");
    TForm1& form1 = app->Form1();
    QScreen* screen = Screen(screenName);
    form1.move(screen->geometry().topLeft() + QPoint(40, 30));
    QTRY_COMPARE(form1.screen(), screen);
    const QPointF origin = screen->geometry().topLeft();
    for (QWidget* widget : {static_cast<QWidget*>(&form1), static_cast<QWidget*>(form1.Button1),
                            static_cast<QWidget*>(form1.Edit)}) {
      const QPointF global = widget->mapToGlobal(QPoint(0, 0));
      const QRect expected((origin + (global - origin) * ratio).toPoint(), widget->size() * ratio);
      QCOMPARE(QAccessible::queryAccessibleInterface(widget)->rect(), expected);
    }
  }
  void eachWindowReportsThePixelsOfItsScreen_data() {
    QTest::addColumn<QString>("screenName");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("left, 100 %") << "left" << 1.0;
    QTest::newRow("right, 200 %") << "right" << 2.0;
  }
};

}  // namespace physlabs

int main(int argc, char* argv[]) {
  const QString config = QDir::temp().filePath(QString("physlabs-mixed-dpi-%1.json").arg(getpid()));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return 2;
  file.write(R"({"screens": [
    {"name": "left", "x": 0, "y": 0, "width": 1600, "height": 1000},
    {"name": "right", "x": 1600, "y": 0, "width": 1600, "height": 1000}]})");
  file.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
  qputenv("QT_SCREEN_SCALE_FACTORS", "left=1;right=2");
  int result = 0;
  {
    QApplication application(argc, argv);
    physlabs::MixedDpiTest test;
    result = QTest::qExec(&test, argc, argv);
  }
  QFile::remove(config);
  return result;
}

#include "mixed_dpi_test.moc"
