// SPDX-License-Identifier: GPL-3.0-or-later
// The photocell lab's windows under the offscreen platform: its start state, its lab window,
// and the failed click that leaves the identification window up for a corrected number.
#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include "application.h"
#include "error_box_texts.h"
#include "lab_click.h"
#include "photocell_lab.h"
#include "program_driver.h"
#include "recording_reporter.h"
#include "unit1.h"
#include "unit2.h"

namespace physlabs {
namespace {

// The expected table, worked out without any window: the result of a first click after startup
// with `text` in the field. The Russian format gives the decimal comma, as in "   36,35".
TLabTable FreshStartTable(const std::string& text) {
  return ClickAfterStartup(photocell::Table(), text, TFormatSettings::Russian()).Table;
}

}  // namespace

// Each slot starts a program of its own, works the identification window (Form1) as a student
// would, and reads the outcome from the lab window (Form2) and from the boxes the reporter
// recorded. Expected tables come from FreshStartTable, so the windows are checked against the
// lab's calculation and not against a copied table.
class PhotocellWindowTest : public QObject {
  Q_OBJECT

 private:
  // The caller must keep the result for as long as it uses the forms. The file name matters: the
  // failed click below expects a box titled "Photocell".
  std::unique_ptr<TApplication> Start() { return StartProgram(photocell::Lab(), reporter_, "/usr/local/bin/PHOTOCELL.EXE"); }

  RecordingReporter reporter_;

 private slots:
  // Runs before every slot and every data row. Without it the boxes of one rejected text would
  // still be counted in the next row.
  void init() { reporter_ = {}; }

  void startsWithTheInitialNumberAndTheButtonFocused() {
    auto app = Start();
    TForm1& form1 = app->Form1();
    QVERIFY(form1.isVisible());
    QVERIFY(!app->Form2().isVisible());
    QCOMPARE(QApplication::focusWidget(), form1.Button1);
    QCOMPARE(form1.Button1->nextInFocusChain(), form1.Edit);
    QCOMPARE(form1.Edit->text(), QString("1"));
  }

  void theInitialNumberGivesTheTableOfOne() {
    auto app = Start();
    QTest::keyClick(app->Form1().Button1, Qt::Key_Return);
    QVERIFY(!app->Form1().isVisible());
    QVERIFY(app->Form2().windowState() & Qt::WindowMaximized);
    QCOMPARE(app->Form2().StringGrid1->Table(), FreshStartTable("1"));
    // The model takes the row first, where Cells takes the column first; its row 0 is the header
    // row, so this is the first value under the first header.
    QCOMPARE(app->Form2().StringGrid1->model()->index(1, 1).data().toString(), QString("   10"));
    QVERIFY(reporter_.Errors.empty());
  }

  void putsTheTitleOnThePicturesEmptyTopBand() {
    auto app = Start();
    TForm2& form2 = app->Form2();
    QCOMPARE(form2.Image1->Image().size(), QSize(660, 578));

    const QRect title = form2.Label1->geometry();
    const QRect picture = form2.Image1->geometry();
    // childAt gives the topmost child at a point, in the panel's own coordinates, which are also
    // those of the title's geometry.
    QCOMPARE(form2.Panel1->childAt(title.center()), form2.Label1);  // drawn over the picture
    QVERIFY(picture.contains(title));
    // The drawing leaves its top 100 of 578 rows empty; stretched, those are 98 of 569.
    QVERIFY2(title.bottom() - picture.top() < 98, qPrintable(QString::number(title.bottom())));
  }

  void showsTheInstructionAndTheWholeGrid() {
    auto app = Start();
    TForm2& form2 = app->Form2();
    QCOMPARE(form2.Memo1->document()->blockCount(), 23);
    // Panel2's memo comes before the grid: it takes the focus, and Tab goes on to the grid.
    QTest::mouseClick(app->Form1().Button1, Qt::LeftButton);
    // QApplication::focusWidget() looks at the active window only, so the lab window has to be
    // active before its focus is checked.
    QApplication::setActiveWindow(&form2);
    QCOMPARE(QApplication::focusWidget(), form2.Memo1);
    QTest::keyClick(form2.Memo1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form2.StringGrid1);

    TStringGrid& grid = *form2.StringGrid1;
    // The columns and the frame on both sides fill the width exactly; in height the rows may leave
    // room, but must not exceed it.
    QCOMPARE(grid.horizontalHeader()->length() + 2 * grid.frameWidth(), grid.width());
    QVERIFY(grid.verticalHeader()->length() + 2 * grid.frameWidth() <= grid.height());
  }

  void aFailedClickLeavesTheFirstHeaderAndTheCorrectedNumberStartsFresh_data() {
    QTest::addColumn<QString>("rejected");
    QTest::addColumn<QString>("error");
    QTest::newRow("letters") << "abc" << QString::fromStdString(physlabs::NotAFloatBox("abc"));
    QTest::newRow("overflow") << "1E400" << QString::fromStdString(physlabs::OverflowBox());
    // 1E400 is itself beyond a double, whose limit is about 1.8E308. -1E308 fits, and only ten
    // times it, -1E309, does not.
    QTest::newRow("ten times overflows") << "-1E308" << QString::fromStdString(physlabs::OverflowBox());
  }

  void aFailedClickLeavesTheFirstHeaderAndTheCorrectedNumberStartsFresh() {
    QFETCH(QString, rejected);
    QFETCH(QString, error);
    auto app = Start();
    TForm1& form1 = app->Form1();
    TForm2& form2 = app->Form2();

    TypeOver(form1.Edit, rejected);
    QCOMPARE(form1.Edit->text(), rejected);
    QTest::mouseClick(form1.Button1, Qt::LeftButton);
    QCOMPARE(reporter_.Errors, (std::vector<ShownBox>{{"Photocell", error.toStdString()}}));
    QVERIFY(form1.isVisible());
    QVERIFY(form2.isVisible());
    TLabTable rowLabelsAndFirstHeader;
    WriteRowLabels(photocell::Table(), rowLabelsAndFirstHeader);
    // The first header is in place although the click failed, and no value stands under it.
    rowLabelsAndFirstHeader.Cells[1][0] = "     1";
    QCOMPARE(form2.StringGrid1->Table(), rowLabelsAndFirstHeader);
    QCOMPARE(form2.StringGrid1->model()->index(0, 1).data().toString(), QString("     1"));
    QCOMPARE(form2.StringGrid1->model()->index(1, 1).data().toString(), QString());

    TypeOver(form1.Edit, "37");
    QCOMPARE(form1.Edit->text(), QString("37"));
    QTest::mouseClick(form1.Button1, Qt::LeftButton);
    QCOMPARE(reporter_.Errors.size(), std::size_t{1});
    QVERIFY(!form1.isVisible());
    QVERIFY(form2.isVisible());
    // Equal to the table of a first click with 37: the failed attempt has no effect on the numbers
    // of the next one.
    QCOMPARE(form2.StringGrid1->Table(), FreshStartTable("37"));
    QCOMPARE(form2.StringGrid1->model()->index(3, 1).data().toString(), QString("   36,35"));
  }
};

}  // namespace physlabs

QTEST_MAIN(physlabs::PhotocellWindowTest)
#include "photocell_window_test.moc"
