// SPDX-License-Identifier: GPL-3.0-or-later
// Every lab on a netbook's 1024 x 600 screen, under the offscreen platform: the maximized lab
// window cannot hold its whole content, and the student who tabs to the table sees all of it.
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryFile>
#include <QTest>

#include "all_labs.h"
#include "application.h"
#include "program_driver.h"
#include "recording_reporter.h"
#include "unit1.h"
#include "unit2.h"

// Runs one check for each lab that AllLabs() gives: identify the student, open the lab window,
// then move by keyboard and compare widget positions with the viewport. main has to write the
// screen description and set the platform variable before QApplication is constructed, because Qt
// loads its platform then. The metatype lets a lab pointer travel through the data table into
// QFETCH.
Q_DECLARE_METATYPE(const physlabs::LabDefinition*)

namespace physlabs {
namespace {

constexpr char kScreens[] = R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1024, "height": 600}]})";

// The position already includes the scroll: a widget scrolled off to the left gets a negative left
// edge.
QRect InViewport(const TForm2& form2, const QWidget* widget) {
  return QRect(widget->mapTo(form2.ScrollArea->viewport(), QPoint(0, 0)), widget->size());
}

}  // namespace

class SmallScreenTest : public QObject {
  Q_OBJECT

 private:
  RecordingReporter reporter_;

 private slots:
  void tabbingToTheTableScrollsItInWhole_data() {
    QTest::addColumn<const LabDefinition*>("lab");
    for (const LabDefinition* lab : AllLabs()) QTest::newRow(lab->Table.Name.c_str()) << lab;
  }

  void tabbingToTheTableScrollsItInWhole() {
    QFETCH(const LabDefinition*, lab);
    auto app = StartProgram(*lab, reporter_, "/usr/bin/" + lab->Table.Name);
    TypeOver(app->Form1().Edit, lab->Table.Identification == Identification::SurnameAndName ? "Иванов Александр" : "37");
    QTest::mouseClick(app->Form1().Button1, Qt::LeftButton);
    QCoreApplication::processEvents();
    TForm2& form2 = app->Form2();
    QApplication::setActiveWindow(&form2);
    QCOMPARE(form2.screen()->size(), QSize(1024, 600));
    QVERIFY(form2.isMaximized());
    const QRect viewport = form2.ScrollArea->viewport()->rect();
    // Without this the check would prove nothing, since a window wide enough needs no scrolling.
    QVERIFY(viewport.width() < form2.ContentSize().width());
    // the table fits, and Tab reaches it within one round of the controls
    QVERIFY(viewport.contains(QRect(QPoint(0, 0), form2.StringGrid1->size())));
    // The first Tab is sent even if the table already has the focus, so that it is reached by a
    // key. From table to instruction and back takes two presses; the limit is three.
    for (int tab = 0; tab < 3 && (tab == 0 || QApplication::focusWidget() != form2.StringGrid1); ++tab) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), form2.StringGrid1);
    QVERIFY2(viewport.contains(InViewport(form2, form2.StringGrid1)),
             qPrintable(QString("the table stands at %1,%2 in a viewport of %3 x %4")
                            .arg(InViewport(form2, form2.StringGrid1).left())
                            .arg(InViewport(form2, form2.StringGrid1).top())
                            .arg(viewport.width())
                            .arg(viewport.height())));
    // and Shift+Tab to the instruction brings it back in view
    if (form2.Memo1 != nullptr) {
      QTest::keyClick(form2.StringGrid1, Qt::Key_Backtab, Qt::ShiftModifier);
      QCOMPARE(QApplication::focusWidget(), form2.Memo1);
      const QRect memo = InViewport(form2, form2.Memo1);
      // Only the width is checked. right() is the last column inside the widget, hence the strict
      // comparison.
      QVERIFY(memo.left() >= 0 && memo.right() < viewport.width());
    }
  }
};

}  // namespace physlabs

int main(int argc, char* argv[]) {
  QTemporaryFile screens;
  if (!screens.open() || screens.write(physlabs::kScreens) < 0) return 1;
  // The platform opens the file by name, so buffered text must reach the disk first.
  screens.flush();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toUtf8());
  QApplication application(argc, argv);
  physlabs::SmallScreenTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "small_screen_test.moc"
