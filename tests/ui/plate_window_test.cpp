// SPDX-License-Identifier: GPL-3.0-or-later
// The plate lab's windows under the offscreen platform: its controls, the failed clicks and
// the runtime's range-error boxes.
#include <QApplication>
#include <QTest>

#include "application.h"
#include "error_box_texts.h"
#include "lab_click.h"
#include "plate_lab.h"
#include "program_driver.h"
#include "recording_reporter.h"
#include "unit1.h"
#include "unit2.h"

namespace physlabs {
namespace {

// The error box takes the title (cut at the first ".", lower case), the range-error box the
// file name as it is.
constexpr const char* kExecutable = "/opt/physlabs/bin/PLATE.EXE";

TLabTable FreshStartTable(const std::string& text) {
  return ClickAfterStartup(plate::Table(), text, TFormatSettings::Russian()).Table;
}

TLabTable RowLabelsAndFirstHeader() {
  TLabTable table;
  WriteRowLabels(plate::Table(), table);
  table.Cells[1][0] = MeasurementHeader(1);
  return table;
}

// The control that Tab moves to from `widget`, past the children that take no focus.
QWidget* NextTabStop(QWidget* widget) {
  QWidget* next = widget->nextInFocusChain();
  while (next != widget && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
  return next;
}

}  // namespace

class PlateWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TApplication> Start() { return StartProgram(plate::Lab(), reporter_, kExecutable); }

  // Replaces the field's text as the student does and clicks "ВВОД".
  static void Enter(TForm1& form1, const QString& text) {
    form1.Edit->selectAll();
    QTest::keyClick(form1.Edit, Qt::Key_Backspace);
    QTest::keyClicks(form1.Edit, text);
    QCOMPARE(form1.Edit->text(), text);
    QTest::mouseClick(form1.Button1, Qt::LeftButton);
  }

  RecordingReporter reporter_;

 private slots:
  void init() { reporter_ = {}; }

  void theLabWindowHoldsThePictureUnderItsTitleAndTheTwentyLineMemo() {
    auto app = Start();
    TForm2& form2 = app->Form2();
    QVERIFY(form2.Panel1 && form2.Panel2 && form2.Memo1);

    QCOMPARE(form2.Image1->Image().size(), QSize(625, 525));

    // The opaque title lies over the picture, on its own pale blue.
    QVERIFY(form2.Image1->geometry().contains(form2.Label1->geometry()));
    const QWidgetList panel1Children = form2.Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QVERIFY(panel1Children.indexOf(form2.Label1) > panel1Children.indexOf(form2.Image1));

    QVERIFY(!form2.Memo1->isReadOnly());
    const QStringList lines = form2.Memo1->toPlainText().split('\n');
    QCOMPARE(lines.size(), 20);
    QCOMPARE(lines[0], QString(13, ' ') + "Краткая инструкция к выполнению ");
    QCOMPARE(lines[1], QString(35, ' ') + "работы");
    QCOMPARE(lines[2] + lines[3] + lines[13] + lines[18] + lines[19], QString());
    QCOMPARE(lines[16], QString("\"Описание к выполнению лабораторной "));
    QCOMPARE(lines[17], QString("работы\". "));

    // Tab order: Panel1 (nothing to focus), Panel2 with the memo, then the grid.
    QCOMPARE(form2.focusWidget(), form2.Memo1);
    QCOMPARE(NextTabStop(form2.Memo1), form2.StringGrid1);
  }

  void anInvalidTextShowsTheErrorBoxAndTheRetryGivesTheFreshTable() {
    auto app = Start();
    TForm1& form1 = app->Form1();
    TForm2& form2 = app->Form2();
    Enter(form1, "abc");
    QCOMPARE(reporter_.Errors,
             std::vector<ShownBox>({{"Plate", physlabs::NotAFloatBox("abc")}}));
    QVERIFY(form1.isVisible());
    QVERIFY(form2.isVisible());
    QCOMPARE(form2.StringGrid1->Table(), RowLabelsAndFirstHeader());
    QCOMPARE(form2.StringGrid1->model()->index(0, 1).data().toString(), QString("     1"));
    QCOMPARE(form2.StringGrid1->model()->index(1, 1).data().toString(), QString());

    Enter(form1, "37");
    QCOMPARE(reporter_.Errors.size(), std::size_t{1});
    QVERIFY(!form1.isVisible());
    QCOMPARE(form2.StringGrid1->Table(), FreshStartTable("37"));
    QCOMPARE(form2.StringGrid1->model()->index(3, 1).data().toString(), QString("   28,41"));
  }

  void anOverflowAfterTheFirstDrawDoesNotShiftTheRetry() {
    auto app = Start();
    TForm1& form1 = app->Form1();
    Enter(form1, "1E400");
    QCOMPARE(reporter_.Errors, std::vector<ShownBox>({{"Plate", physlabs::OverflowBox()}}));
    QVERIFY(form1.isVisible());
    QCOMPARE(app->Form2().StringGrid1->Table(), RowLabelsAndFirstHeader());
    QCOMPARE(app->Rand(), TRand::AtStartup());

    Enter(form1, "37");
    QCOMPARE(reporter_.Errors.size(), std::size_t{1});
    QVERIFY(!form1.isVisible());
    QCOMPARE(app->Form2().StringGrid1->Table(), FreshStartTable("37"));
  }

  void anOverflowingSquareShowsTheRangeErrorBoxPerColumnAndCompletes() {
    auto app = Start();
    Enter(app->Form1(), "-1E200");
    QCOMPARE(reporter_.MathErrors, std::vector<ShownBox>(5, {"PLATE.EXE", "pow: OVERFLOW error"}));
    QVERIFY(reporter_.Errors.empty());
    QVERIFY(!app->Form1().isVisible());
    const TLabTable& table = app->Form2().StringGrid1->Table();
    QCOMPARE(table, FreshStartTable("-1E200"));
    QCOMPARE(table.Cells[1][1], std::string("   INF"));
    QCOMPARE(table.Cells[5][2], std::string("   -1E199"));
    QCOMPARE(table.Cells[5][3], std::string("   INF"));
  }
};

}  // namespace physlabs

QTEST_MAIN(physlabs::PlateWindowTest)
#include "plate_window_test.moc"
