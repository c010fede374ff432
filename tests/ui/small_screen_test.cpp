// SPDX-License-Identifier: GPL-3.0-or-later
// Every lab on a netbook's 1024 x 600 screen, or with QT_SCALE_FACTOR=2 on a 1600 x 1000 screen
// at 200 %, under the offscreen platform: the maximized lab window cannot hold its whole
// content; it opens with its focused control in view whole, and the student who tabs to the
// table sees all of it.
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryFile>
#include <QTest>
#include <memory>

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

// The screen in its own pixels.
QSize ScreenPixels() { return qEnvironmentVariable("QT_SCALE_FACTOR") == "2" ? QSize(1600, 1000) : QSize(1024, 600); }

// The position already includes the scroll: a widget scrolled off to the left gets a negative left
// edge.
QRect InViewport(const TForm2& form2, const QWidget* widget) {
  return QRect(widget->mapTo(form2.ScrollArea->viewport(), QPoint(0, 0)), widget->size());
}

QByteArray WhereIn(const TForm2& form2, const QWidget* widget) {
  const QRect at = InViewport(form2, widget);
  const QSize viewport = form2.ScrollArea->viewport()->size();
  return QString("%1 stands at %2,%3, %4 x %5, in a viewport of %6 x %7")
      .arg(widget->objectName())
      .arg(at.left())
      .arg(at.top())
      .arg(at.width())
      .arg(at.height())
      .arg(viewport.width())
      .arg(viewport.height())
      .toUtf8();
}

void EachLab() {
  QTest::addColumn<const LabDefinition*>("lab");
  for (const LabDefinition* lab : AllLabs()) QTest::newRow(lab->Table.Name.c_str()) << lab;
}

}  // namespace

class SmallScreenTest : public QObject {
  Q_OBJECT

 private:
  RecordingReporter reporter_;

  // The lab window of a program started afresh, after "ВВОД".
  TForm2& OpenLabWindow(std::unique_ptr<TApplication>& app, const LabDefinition& lab) {
    app = StartProgram(lab, reporter_, "/usr/bin/" + lab.Table.Name);
    TypeOver(app->Form1().Edit, lab.Table.Identification == Identification::SurnameAndName ? "Иванов Александр" : "37");
    QTest::mouseClick(app->Form1().Button1, Qt::LeftButton);
    QCoreApplication::processEvents();
    TForm2& form2 = app->Form2();
    QApplication::setActiveWindow(&form2);
    return form2;
  }

 private slots:
  void opensWithItsFocusedControlInViewWhole_data() { EachLab(); }
  void opensWithItsFocusedControlInViewWhole() {
    QFETCH(const LabDefinition*, lab);
    std::unique_ptr<TApplication> app;
    TForm2& form2 = OpenLabWindow(app, *lab);
    QCOMPARE(form2.screen()->size() * form2.screen()->devicePixelRatio(), ScreenPixels());
    QVERIFY(form2.isMaximized());
    // the first of the tab order: the table, or the instruction
    const QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused != nullptr && (focused == form2.StringGrid1 || focused == form2.Memo1));
    QVERIFY2(form2.ScrollArea->viewport()->rect().contains(InViewport(form2, focused)), WhereIn(form2, focused));
  }

  void tabbingToTheTableScrollsItInWhole_data() { EachLab(); }
  void tabbingToTheTableScrollsItInWhole() {
    QFETCH(const LabDefinition*, lab);
    std::unique_ptr<TApplication> app;
    TForm2& form2 = OpenLabWindow(app, *lab);
    QCOMPARE(form2.screen()->size() * form2.screen()->devicePixelRatio(), ScreenPixels());
    QVERIFY(form2.isMaximized());
    const QRect viewport = form2.ScrollArea->viewport()->rect();
    QVERIFY(viewport.width() < form2.ContentSize().width());
    // the table fits, and Tab reaches it within one round of the controls
    QVERIFY(viewport.contains(QRect(QPoint(0, 0), form2.StringGrid1->size())));
    for (int tab = 0; tab < 3 && (tab == 0 || QApplication::focusWidget() != form2.StringGrid1); ++tab) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), form2.StringGrid1);
    QVERIFY2(viewport.contains(InViewport(form2, form2.StringGrid1)), WhereIn(form2, form2.StringGrid1));
    // and Shift+Tab to the instruction brings it back in view
    if (form2.Memo1 != nullptr) {
      QTest::keyClick(form2.StringGrid1, Qt::Key_Backtab, Qt::ShiftModifier);
      QCOMPARE(QApplication::focusWidget(), form2.Memo1);
      const QRect memo = InViewport(form2, form2.Memo1);
      QVERIFY(memo.left() >= 0 && memo.right() < viewport.width());
    }
  }
};

}  // namespace physlabs

int main(int argc, char* argv[]) {
  const QSize size = physlabs::ScreenPixels();
  const QByteArray config = QString(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": %1, "height": %2}]})")
                                .arg(size.width())
                                .arg(size.height())
                                .toUtf8();
  QTemporaryFile screens;
  if (!screens.open() || screens.write(config) < 0) return 1;
  screens.flush();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toUtf8());
  QApplication application(argc, argv);
  physlabs::SmallScreenTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "small_screen_test.moc"
