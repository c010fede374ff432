// SPDX-License-Identifier: GPL-3.0-or-later
// The window flow of the viscosity program under the offscreen platform, on three screens:
// one narrower than the lab window's content by more than its opening scroll, one narrower
// by less, and one wide enough for all of it.
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <algorithm>

#include "application.h"
#include "desktop.h"
#include "lab_click.h"
#include "program_driver.h"
#include "recording_reporter.h"
#include "unit1.h"
#include "unit2.h"
#include "viscosity_lab.h"

namespace physlabs {
namespace {

// Side by side; the first is the primary screen.
constexpr char kScreens[] = R"({
  "screens": [
    {"name": "narrow", "x": 0, "y": 0, "width": 800, "height": 600},
    {"name": "middle", "x": 800, "y": 0, "width": 1024, "height": 768},
    {"name": "wide", "x": 1824, "y": 0, "width": 1600, "height": 1000}
  ]
})";

const QString kExample = "Иванов Александр";

QScreen* ScreenNamed(const QString& name) {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->name() == name) return screen;
  }
  qFatal("no screen %s", qPrintable(name));
}

// Where a widget of the lab window stands in the visible part of its scrolled content.
QRect InViewport(const TForm2& form2, const QWidget* widget) {
  return QRect(widget->mapTo(form2.ScrollArea->viewport(), QPoint(0, 0)), widget->size());
}

}  // namespace

class ViscosityWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TApplication> Start() { return StartProgram(viscosity::Lab(), reporter_, "/usr/bin/viscosity"); }

  // Starts the program with the lab window on the named screen, types the example and clicks;
  // then lets the window system deliver the maximized size.
  std::unique_ptr<TApplication> OpenOn(const QString& screenName) {
    auto app = Start();
    QScreen* screen = ScreenNamed(screenName);
    TForm2& form2 = app->Form2();
    form2.setScreen(screen);
    form2.move(screen->geometry().topLeft() + QPoint(40, 40));
    Type(app->Form1().Edit, kExample);
    QTest::mouseClick(app->Form1().Button1, Qt::LeftButton);
    QCoreApplication::processEvents();
    return app;
  }

  RecordingReporter reporter_;

 private slots:
  void init() { reporter_ = {}; }

  void startsWithTheButtonFocusedAndTheNameFieldSecond() {
    auto app = Start();
    TForm1& form1 = app->Form1();
    QVERIFY(form1.isVisible());
    QCOMPARE(QApplication::focusWidget(), form1.Button1);
    QCOMPARE(form1.Button1->nextInFocusChain(), form1.Edit);
    QCOMPARE(form1.Edit->text(), QString());
  }

  void createsTheLabWindowHiddenAroundItsWholeContent() {
    auto app = Start();
    TForm2& form2 = app->Form2();
    QVERIFY(!form2.isVisible());
    QCOMPARE(form2.ContentSize(), QSize(1238, 831));
  }

  void showsThePictureStretchedOneColumnWider() {
    auto app = Start();
    const TImage* image = app->Form2().Image1;
    QCOMPARE(image->Image().size(), QSize(623, 577));
    // The stretched picture covers the control: its last column is the picture's, not the panel.
    const QImage shown = const_cast<TImage*>(image)->grab().toImage();
    QCOMPARE(shown.size(), QSize(624, 577));
    QCOMPARE(shown.pixelColor(623, 300), image->Image().pixelColor(622, 300));
  }

  void holdsTheTwelveInstructionLinesEditable() {
    auto app = Start();
    QPlainTextEdit* memo = app->Form2().Memo1;
    const QStringList expected{"",
                               QString(29, ' ') + "Инструкция к работе.",
                               "",
                               QString(15, ' ') + "При рассчетах следует принять:",
                               "",
                               " 1. значение плотности шарика равным ",
                               "   7800 кг/м(3);",
                               "",
                               " 2. значение плотности масла равным ",
                               "    800 кг/м(3);",
                               "",
                               ""};
    QStringList lines;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
      lines << block.text();
    }
    QCOMPARE(lines, expected);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!memo->isReadOnly());
    memo->moveCursor(QTextCursor::Start);
    QTest::keyClicks(memo, "x");
    QCOMPARE(memo->document()->firstBlock().text(), QString("x"));
  }

  void clickFillsTheWholeTableAndHidesTheIdentificationWindow() {
    auto app = OpenOn("wide");
    TForm2& form2 = app->Form2();
    QVERIFY(!app->Form1().isVisible());
    QVERIFY(form2.isVisible());
    QVERIFY(form2.windowState() & Qt::WindowMaximized);
    QCOMPARE(form2.StringGrid1->Table(),
             ClickAfterStartup(viscosity::Table(), kExample.toStdString(), TFormatSettings::Russian()).Table);
    QAbstractItemModel* cells = form2.StringGrid1->model();
    QCOMPARE(cells->index(1, 1).data().toString(), QString("   1,54"));
    QCOMPARE(cells->index(2, 1).data().toString(), QString("   39"));
    QCOMPARE(cells->index(3, 4).data().toString(), QString("   103,00"));
    QVERIFY(reporter_.Errors.empty());
    // The grid holds the focus; Tab goes on to the memo in Panel2, and from there back.
    QCOMPARE(QApplication::focusWidget(), form2.StringGrid1);
    QTest::keyClick(form2.StringGrid1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form2.Memo1);
    QTest::keyClick(form2.Memo1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form2.StringGrid1);
  }

  void opensScrolledWhereTheWindowIsNarrowerThanTheContent_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("fullScroll");  // the whole 361 px, or as far as the window allows
    QTest::newRow("narrower by more than the scroll") << "narrow" << true;
    QTest::newRow("narrower by less than the scroll") << "middle" << false;
  }

  void opensScrolledWhereTheWindowIsNarrowerThanTheContent() {
    QFETCH(QString, screen);
    QFETCH(bool, fullScroll);
    auto app = OpenOn(screen);
    TForm2& form2 = app->Form2();
    QCOMPARE(form2.screen()->name(), screen);
    const QScrollBar* bar = form2.ScrollArea->horizontalScrollBar();
    QVERIFY(form2.ScrollArea->viewport()->width() < 1238);
    if (fullScroll) {
      QVERIFY(bar->maximum() > 361);
      // The lab's 361 px, and further where the table, which holds the focus, would be cut.
      const int width = form2.ScrollArea->viewport()->width();
      const int scroll = std::max(361, 728 + form2.StringGrid1->width() - width);
      QCOMPARE(bar->value(), scroll);
      // Every direct child of the content stands that much further left.
      QCOMPARE(InViewport(form2, form2.StringGrid1).topLeft(), QPoint(728 - scroll, 188));
      QCOMPARE(InViewport(form2, form2.Panel1).left(), 16 - scroll);
      QVERIFY(InViewport(form2, form2.StringGrid1).right() < width);
    } else {
      QVERIFY(bar->maximum() > 0 && bar->maximum() < 361);
      QCOMPARE(bar->value(), bar->maximum());
      // The table and the instruction are in view across their whole width.
      const int width = form2.ScrollArea->viewport()->width();
      for (const QWidget* widget : std::initializer_list<const QWidget*>{form2.StringGrid1, form2.Panel2}) {
        const QRect shown = InViewport(form2, widget);
        QVERIFY2(shown.left() >= 0 && shown.right() < width, qPrintable(widget->objectName()));
      }
    }
  }

  void opensUnscrolledWhereTheWindowIsWideEnough() {
    auto app = OpenOn("wide");
    TForm2& form2 = app->Form2();
    QCOMPARE(form2.screen()->name(), QString("wide"));
    QVERIFY(form2.ScrollArea->viewport()->width() >= 1238);
    QCOMPARE(form2.ScrollArea->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(InViewport(form2, form2.Panel1).topLeft(), QPoint(16, 184));
  }

  void keepsTheStudentsScrollOnALaterShow() {
    auto app = OpenOn("narrow");
    QScrollBar* bar = app->Form2().ScrollArea->horizontalScrollBar();
    QVERIFY(bar->value() >= 361);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);  // as the student drags it back
    app->Form2().ShowMaximized();  // as a second click would show it
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), 0);
  }

  void keepsTheScrollOfARestoredWindowWhenMaximizedAgain() {
    auto app = OpenOn("narrow");
    TForm2& form2 = app->Form2();
    QScrollBar* bar = form2.ScrollArea->horizontalScrollBar();
    form2.showNormal();
    QCoreApplication::processEvents();
    const int restored = bar->value();
    QVERIFY(restored < 361);  // the restored window cannot scroll as far
    form2.showMaximized();
    QCoreApplication::processEvents();
    QVERIFY(bar->maximum() > 361);
    QCOMPARE(bar->value(), restored);
  }
};

}  // namespace physlabs

// The offscreen platform reads its screens from a file named in the platform's options.
int main(int argc, char* argv[]) {
  QTemporaryDir directory;
  QFile screens(directory.filePath("screens.json"));
  if (!screens.open(QIODevice::WriteOnly) || screens.write(physlabs::kScreens) < 0) return 1;
  screens.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toUtf8());
  QApplication application(argc, argv);
  physlabs::ViscosityWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "viscosity_window_test.moc"
