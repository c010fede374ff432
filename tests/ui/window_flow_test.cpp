// SPDX-License-Identifier: GPL-3.0-or-later
// The window flow of the shell under the offscreen platform, with the cylinder lab and a
// small lab that reads its text as a number and so can fail.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>

#include "application.h"
#include "cylinder_lab.h"
#include "error_box_texts.h"
#include "plate_lab.h"
#include "exceptions.h"
#include "float_to_str.h"
#include "lab_click.h"
#include "message_box_reporter.h"
#include "program_driver.h"
#include "recording_reporter.h"
#include "str_to_float.h"
#include "unit1.h"
#include "unit2.h"

// Drives the identification window and the lab window with synthetic keys, clicks, clipboard
// contents and drops, then checks visibility, focus, recorded errors and the table shown. The
// expected tables come from FreshStartTable, which computes them without windows from the same lab
// and text. The tests start their own programs, so no window state passes from one to the next;
// the clipboard and the application icon belong to the whole process and are reset where a test
// depends on them. The metatype declaration lets a lab pointer be a column of test data.
Q_DECLARE_METATYPE(const physlabs::LabDefinition*)

namespace physlabs {
namespace {

// Writes the first header, then reads the text as a number: "abc" fails after [1][0].
void NumberTable(const std::string& text, TRand& rand, TLabTable& table, const LabContext& context) {
  for (int c = 1; c <= TLabTable::kMeasurements; ++c) {
    table.Cells[c][0] = MeasurementHeader(c);
    // The text is converted inside the loop, after the column's header is written. A bad text
    // therefore throws in column 1 and leaves a partly filled table, which the test of the failed
    // click relies on.
    const Extended n = StrToFloat(text, context.Format);
    for (int row = 1; row < TLabTable::kRows; ++row) {
      table.Cells[c][row] = ValueCell(FloatToStr(n + rand.Next() % 9, context.Format));
    }
  }
}

// A copy of the cylinder lab with another name and generator; its windows stay the same. The
// static keeps one definition alive for the whole run, so programs can hold a reference to it.
const LabDefinition& NumberLab() {
  static const LabDefinition lab = [] {
    LabDefinition l = cylinder::Lab();
    l.Table.Name = "number";
    l.Table.GenerateTable = NumberTable;
    return l;
  }();
  return lab;
}

// The table of a first click in a new program. A window's table equals it only if nothing before
// the click has left a trace in the cells or in the random numbers.
TLabTable FreshStartTable(const LabDefinition& lab, const std::string& text) {
  return ClickAfterStartup(lab.Table, text, TFormatSettings::Russian()).Table;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data supplies the rows for
// the slot of the same name without the ending, and init runs again before each row.
class WindowFlowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TApplication> Start(const LabDefinition& lab) {
    return StartProgram(lab, reporter_, "/opt/physlabs/bin/CYLINDER.x");
  }

  // Shared by the programs that Start makes, which get it by reference; as a member it outlives
  // them, since the tests hold them in local variables. It is emptied before each test, so the
  // counts of errors start from zero.
  RecordingReporter reporter_;

 private slots:
  void init() { reporter_ = {}; }

  void startsWithTheIdentificationWindowOnTopAndItsButtonFocused() {
    auto app = Start(cylinder::Lab());
    TForm1& form1 = app->Form1();
    QVERIFY(form1.isVisible());
    QVERIFY(form1.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!app->Form2().isVisible());
    QCOMPARE(QApplication::focusWidget(), form1.Button1);
    QCOMPARE(form1.Button1->text(), QString("ВВОД"));
    QCOMPARE(form1.Edit->text(), QString());
    QCOMPARE(form1.Button1->nextInFocusChain(), form1.Edit);  // the field is second
  }

  // Made a moment after the identification window's first frame, so that it has nothing of
  // them to wait for or to hold; made at once where "ВВОД" comes first.
  void makesTheLabWindowAndTheIconAfterTheFirstFrameOrAtTheFirstClick() {
    {
      // The icon belongs to the application object, not to a program under test, so one set by an
      // earlier test has to be cleared before its absence can be checked.
      QApplication::setWindowIcon(QIcon());
      auto app = Start(cylinder::Lab());
      // Asks whether the window exists without calling Form2(), which other tests use straight
      // after Start and which then has to make the window.
      QVERIFY(!app->Form2Built());
      QVERIFY(QApplication::windowIcon().isNull());
      QVERIFY(QTest::qWaitForWindowExposed(&app->Form1()));
      // QTRY_VERIFY keeps the event loop running until the condition holds or its time is up; a
      // plain QVERIFY would look before the delayed creation had its turn.
      QTRY_VERIFY(app->Form2Built());
      QCOMPARE(QApplication::windowIcon().availableSizes(), QList<QSize>{QSize(256, 256)});
      QVERIFY(!app->Form2().isVisible());
      QVERIFY(app->Form1().isActiveWindow());
      QCOMPARE(QApplication::focusWidget(), app->Form1().Button1);
    }
    {
      QApplication::setWindowIcon(QIcon());
      auto app = Start(cylinder::Lab());
      app->Form1().Edit->setText("Иванов Александр");
      app->Form1().Button1->click();  // before the message loop has run
      QVERIFY(app->Form2().isVisible());
      QCOMPARE(app->Form2().StringGrid1->Table(), FreshStartTable(cylinder::Lab(), "Иванов Александр"));
      QVERIFY(!QApplication::windowIcon().isNull());
    }
  }

  void createsTheLabWindowWithItsCornerEmptyAndItsWholeContent() {
    auto app = Start(cylinder::Lab());
    TForm2& form2 = app->Form2();
    const TLabTable& table = form2.StringGrid1->Table();
    // Cells takes the column first and the row second, so [1][0] is the header of the first
    // measurement. It is still empty here because only a click writes the headers.
    QCOMPARE(table.Cells[0][0], std::string());
    QCOMPARE(table.Cells[1][0], std::string());
    QCOMPARE(form2.ContentSize(), QSize(1297, 865));
    QCOMPARE(form2.Image1->Image().size(), QSize(1280, 770));
  }

  void clickShowsTheWholeTableMaximizedAndHidesTheIdentificationWindow() {
    auto app = Start(cylinder::Lab());
    TForm1& form1 = app->Form1();
    Type(form1.Edit, "Иванов Александр");
    QCOMPARE(form1.Edit->text(), QString("Иванов Александр"));
    QTest::mouseClick(form1.Button1, Qt::LeftButton);
    QVERIFY(!form1.isVisible());
    QVERIFY(app->Form2().isVisible());
    QVERIFY(app->Form2().windowState() & Qt::WindowMaximized);
    QCOMPARE(app->Form2().StringGrid1->Table(), FreshStartTable(cylinder::Lab(), "Иванов Александр"));
    // The model takes the row first, the reverse of Cells. The padding blanks belong to the cell's
    // text.
    QCOMPARE(app->Form2().StringGrid1->model()->index(1, 1).data().toString(), QString("   39,4"));
    QVERIFY(reporter_.Errors.empty());
  }

  void copiesTheWholeTableForASpreadsheetAndStaysReadOnly() {
    auto app = Start(cylinder::Lab());
    Type(app->Form1().Edit, "Иванов Александр");
    QTest::mouseClick(app->Form1().Button1, Qt::LeftButton);
    TStringGrid* grid = app->Form2().StringGrid1;
    // Tabs part the cells and each row ends with a line break; the first line starts with a tab
    // because the corner is empty. The blanks before a value are dropped, "   39,4" becoming
    // "39,4", but the blank that ends the last row's title stays.
    const QString expected = QString(
        "\t1\t2\t3\t4\t5\n"
        "ДЛИНА ЦИЛИНДРА h, мм)\t39,4\t39,1\t39,7\t39,7\t39,4\n"
        "ДИАМЕТР ЦИЛИНДРА d,(мм)\t39,02\t39,01\t39\t39,07\t39,04\n"
        "ПЛОТНОСТЬ МАТЕРИАЛА р, г/см3 \t8,9\t8,9\t8,9\t8,9\t8,9\n");

    QGuiApplication::clipboard()->clear();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);

    // The first copy left the same text there, so without clearing it the menu action would pass
    // even if it copied nothing.
    QGuiApplication::clipboard()->clear();
    // Under this policy Qt builds the context menu from the widget's own actions, so triggering
    // the single action stands for choosing it in the menu.
    QCOMPARE(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(grid->actions().size(), 1);
    QCOMPARE(grid->actions()[0]->text(), QString("Копировать таблицу"));
    grid->actions()[0]->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);

    // F2, typing and Return would open, fill and commit a cell editor in an editable grid; the
    // table has to come out unchanged.
    const TLabTable before = grid->Table();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F2);
    Type(grid, "123");
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->Table(), before);
  }

  void enterAndSpaceClickOnlyWhileTheButtonHasTheFocus() {
    {
      auto app = Start(cylinder::Lab());
      app->Form1().Edit->setFocus();
      // Qt has two codes here, Key_Return for the main key and Key_Enter for the keypad, and
      // neither may click from the field.
      QTest::keyClick(app->Form1().Edit, Qt::Key_Return);
      QTest::keyClick(app->Form1().Edit, Qt::Key_Enter);
      QVERIFY(!app->Form2().isVisible());
      QVERIFY(app->Form1().isVisible());
      app->Form1().Button1->setFocus();
      QTest::keyClick(app->Form1().Button1, Qt::Key_Return);
      QVERIFY(app->Form2().isVisible());
      QVERIFY(!app->Form1().isVisible());
    }
    {
      auto app = Start(cylinder::Lab());
      QTest::keyClick(app->Form1().Button1, Qt::Key_Space);
      QVERIFY(app->Form2().isVisible());
    }
  }

  // Two presses that arrive before the first one's window is gone: the first one's table.
  void aSecondActivationAfterASuccessfulClickDoesNothing_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("two clicks") << false;
    QTest::newRow("two Returns") << true;
  }
  void aSecondActivationAfterASuccessfulClickDoesNothing() {
    QFETCH(bool, byKey);
    auto app = Start(cylinder::Lab());
    TForm1& form1 = app->Form1();
    form1.Edit->setText("Иванов Александр");
    for (int press = 0; press < 2; ++press) {
      if (byKey) {
        QTest::keyClick(form1.Button1, Qt::Key_Return);
      } else {
        // click() acts on the button directly, even though the first press has hidden its window,
        // and so stands for a press that was already on its way.
        form1.Button1->click();
      }
    }
    QVERIFY(!form1.isVisible());
    QCOMPARE(app->Form2().StringGrid1->Table(), FreshStartTable(cylinder::Lab(), "Иванов Александр"));
  }

  void theFieldTakesAPasteOfAnyLength() {
    auto app = Start(cylinder::Lab());
    TForm1& form1 = app->Form1();
    // The text has 17 characters and is doubled until it reaches a million: 16 doublings give
    // 1,114,112. A line edit's default limit is 32,767, and a text cut there would also give
    // another table.
    QString text = "Иванов Александр ";
    while (text.size() < 1'000'000) text += text;  // its variant differs from its first 32,767
    QGuiApplication::clipboard()->setText(text);
    form1.Edit->setFocus();
    QTest::keyClick(form1.Edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form1.Edit->text().size(), text.size());
    form1.Button1->click();
    QCOMPARE(app->Form2().StringGrid1->Table(), FreshStartTable(cylinder::Lab(), text.toStdString()));
  }

  // A name copied from a spreadsheet cell comes with its line break: the field is one line.
  void aPasteOrADropEndsAtItsFirstLineBreak() {
    auto app = Start(cylinder::Lab());
    TIdentificationField* edit = app->Form1().Edit;
    edit->setFocus();
    QGuiApplication::clipboard()->setText("Иванов Александр\r\nПетрова Юлия\n");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QString("Иванов Александр"));

    // Shift+Insert, into the middle, in place of the selection; typed blanks stay
    edit->setText("1 2  3");
    // Selects the one character at position 2, the "2". The lone carriage return counts as a line
    // break, so "x" replaces it, and the two blanks before the "3" remain.
    edit->setSelection(2, 1);
    QGuiApplication::clipboard()->setText("x\ry");
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(edit->text(), QString("1 x  3"));

    // the context menu's "Paste"
    edit->setText("ab");
    // The cursor stands between "a" and "b". The tab is no line break and is kept, so "\t7" goes
    // in and the "8" after the break is dropped.
    edit->setCursorPosition(1);
    QGuiApplication::clipboard()->setText("\t7\n8");
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &menuEvent);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    // Qt gives the standard action this object name, which does not change with the language as
    // its label does.
    auto* paste = menu->findChild<QAction*>("edit-paste");
    QVERIFY(paste != nullptr);
    paste->trigger();
    menu->close();
    QCOMPARE(edit->text(), QString("a\t7b"));

    // dropped
    edit->setText("");
    QMimeData dropped;
    dropped.setText("37\n");
    // A drop is preceded by a drag entering the widget, so both events are sent in that order.
    // They hold only a pointer to the mime data, which therefore has to live until the drop is
    // handled.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(edit->text(), QString("37"));

    // the table is the key's of the line
    edit->setText("");
    QGuiApplication::clipboard()->setText("Иванов Александр\n");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    app->Form1().Button1->click();
    QCOMPARE(app->Form2().StringGrid1->Table(), FreshStartTable(cylinder::Lab(), "Иванов Александр"));
  }

  // The student types at once, while the button still has the focus.
  void aCharacterTypedOnTheButtonGoesIntoTheFieldAndTheBlankStillPresses_data() {
    // "typed" is sent to the focused widget, "field" is the text expected afterwards, and
    // "clicked" tells whether the typing itself has pressed the button.
    QTest::addColumn<const LabDefinition*>("lab");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("clicked");
    QTest::newRow("a name") << &cylinder::Lab() << "Иванов Александр" << "Иванов Александр" << false;
    QTest::newRow("digits") << &cylinder::Lab() << "37" << "37" << false;
    QTest::newRow("punctuation") << &cylinder::Lab() << "-," << "-," << false;
    QTest::newRow("the blank") << &cylinder::Lab() << " " << "" << true;
    // The field starts with "1": the digits replace it, as when the student tabs into the
    // field and types, and do not make "137" of "37".
    QTest::newRow("digits over the record book's 1") << &plate::Lab() << "37" << "37" << false;
    QTest::newRow("the blank, record book") << &plate::Lab() << " " << "1" << true;
  }
  void aCharacterTypedOnTheButtonGoesIntoTheFieldAndTheBlankStillPresses() {
    QFETCH(const LabDefinition*, lab);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    QFETCH(bool, clicked);
    auto app = Start(*lab);
    TForm1& form1 = app->Form1();
    // The focus is looked up anew for each key event. The first letter goes to the button, and
    // once that has moved the focus the rest go to the field, so the blank inside the name is
    // typed there and presses nothing.
    TypeAtTheFocus(typed);
    QCOMPARE(form1.Edit->text(), field);
    QCOMPARE(app->Form2().isVisible(), clicked);
    // After a press there is no typing left to check; the rest is for the rows where the focus has
    // moved to the field.
    if (clicked) return;
    QCOMPARE(QApplication::focusWidget(), form1.Edit);
    QTest::keyClick(form1.Edit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form1.Button1);
    QTest::keyClick(form1.Button1, Qt::Key_Return);
    QCOMPARE(app->Form2().StringGrid1->Table(), FreshStartTable(*lab, field.toStdString()));
  }

  void aShortcutOnTheButtonTypesNothing() {
    auto app = Start(cylinder::Lab());
    QTest::keyClick(app->Form1().Button1, Qt::Key_A, Qt::ControlModifier);
    // Tab arrives with a tab character as its text, so an empty field shows that the button did
    // not pass it on as typing.
    QTest::keyClick(app->Form1().Button1, Qt::Key_Tab, Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget(), app->Form1().Edit);
    QCOMPARE(app->Form1().Edit->text(), QString());
  }

  void closingTheLabWindowEndsTheProgram() {
    auto app = Start(cylinder::Lab());
    QTest::mouseClick(app->Form1().Button1, Qt::LeftButton);
    // The click has hidden the identification window. Hiding it must leave the program running,
    // although closing it ends the program.
    QVERIFY(!app->Terminated());
    app->Form2().close();
    QVERIFY(app->Terminated());
  }

  void closingTheIdentificationWindowEndsTheProgramWithoutTheLabWindow() {
    auto app = Start(cylinder::Lab());
    app->Form1().close();
    QVERIFY(app->Terminated());
    QVERIFY(!app->Form2().isVisible());
  }

  void aFailedClickKeepsItsCellsAndTheIdentificationWindowAndTheRetryStartsFresh() {
    auto app = Start(NumberLab());
    TForm1& form1 = app->Form1();
    TForm2& form2 = app->Form2();
    Type(form1.Edit, "abc");
    QTest::mouseClick(form1.Button1, Qt::LeftButton);
    QCOMPARE(reporter_.Errors.size(), std::size_t{1});
    // The caption is not the lab's table name, which is "number" here.
    QCOMPARE(reporter_.Errors[0].Caption, std::string("Cylinder"));
    QCOMPARE(reporter_.Errors[0].Text, physlabs::NotAFloatBox("abc"));
    QVERIFY(form1.isVisible());
    // Both windows are visible after a failure: the lab window with the cells written so far, and
    // the identification window for another try.
    QVERIFY(form2.isVisible());
    QCOMPARE(form2.StringGrid1->Table(), FreshStartTable(NumberLab(), "abc"));
    QCOMPARE(form2.StringGrid1->Table().Cells[1][0], std::string("     1"));
    QCOMPARE(form2.StringGrid1->Table().Cells[1][1], std::string());

    form1.Edit->setText("37");
    QTest::mouseClick(form1.Button1, Qt::LeftButton);
    // Still the one error of the first try, as the recorder is not emptied within a test.
    QCOMPARE(reporter_.Errors.size(), std::size_t{1});
    QVERIFY(!form1.isVisible());
    // The failed try must leave neither cells nor used random numbers behind: the retry gives the
    // same table as "37" typed in a new program.
    QCOMPARE(form2.StringGrid1->Table(), FreshStartTable(NumberLab(), "37"));
  }

  void aFailedClickQuotesTheTextAsTyped() {
    auto app = Start(NumberLab());
    app->Form1().Edit->setText("<b>1 000</b>");
    QTest::mouseClick(app->Form1().Button1, Qt::LeftButton);
    QCOMPARE(reporter_.Errors.at(0).Text,
             physlabs::NotAFloatBox("<b>1 000</b>"));
  }

  // The one test of the real box: a student's markup must stay text.
  void theRealErrorBoxShowsPlainTextWithAnErrorIconAndOneOkButton() {
    QString caption, text;
    // The starting values differ from the expected ones, so a box that was never read fails the
    // comparisons.
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*> buttons;
    // ShowError does not return while its box is open, so the reading is queued beforehand. The
    // timer fires inside the box's own event loop, copies what is needed and accepts the box,
    // which lets ShowError return.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      caption = box->windowTitle();
      text = box->text();
      format = box->textFormat();
      icon = box->icon();
      buttons = box->buttons();
      box->accept();
    });
    MessageBoxReporter().ShowError("Plate", physlabs::NotAFloatBox("<b>1</b>"));
    QCOMPARE(caption, QString("Plate"));
    QCOMPARE(text, QString::fromStdString(physlabs::NotAFloatBox("<b>1</b>")));
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(icon, QMessageBox::Critical);
    // Only the length of the list is used, because the buttons belong to the box and may be gone
    // with it.
    QCOMPARE(buttons.size(), 1);
  }

  // A megabyte pasted by mistake: the real box shows what a box can, and the program still
  // ends on the close.
  void aMegabyteInTheBoxIsShortenedAndTheCloseStillEnds() {
    // Declared before the program, and so destroyed after it, because the program keeps using the
    // reporter.
    MessageBoxReporter boxes;
    auto app = StartProgram(NumberLab(), boxes, "/usr/bin/number");
    TForm1& form1 = app->Form1();
    QGuiApplication::clipboard()->setText(QString(1'000'000, 'x'));
    form1.Edit->setFocus();
    QTest::keyClick(form1.Edit, Qt::Key_V, Qt::ControlModifier);
    QString text;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      text = box->text();
      box->accept();
    });
    QTest::mouseClick(form1.Button1, Qt::LeftButton);
    // The first and last 128 characters stay, and 1,000,000 - 2 * 128 = 999,744 are reported as
    // left out. U+2068 and U+2069 isolate the quoted text's writing direction from the sentence
    // around it.
    QCOMPARE(text, QString::fromStdString(physlabs::NotAFloatBox("\u2068" + std::string(128, 'x') +
                                                                 "\u2026<999744 characters left out>\u2026" +
                                                                 std::string(128, 'x') + "\u2069")));
    QVERIFY(form1.isVisible());
    form1.close();
    QVERIFY(app->Terminated());
  }

  void aStartUpFailureShowsTheErrorBoxAndReturnsZero_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("textStart");
    QTest::newRow("picture not a JPEG") << 0 << "JPEG error: ";
    QTest::newRow("memo without its panel") << 1 << "Memo1 has no Panel2 to stand in.";
  }

  void aStartUpFailureShowsTheErrorBoxAndReturnsZero() {
    QFETCH(int, fault);
    QFETCH(QString, textStart);
    static const unsigned char notAJpeg[] = {0xFF, 0xD8, 0x00, 0x01};
    // A copy, so the faults put in below do not reach the definition that the other tests use.
    LabDefinition broken = cylinder::Lab();
    if (fault == 0) broken.Windows.Form2.Picture.Bytes = notAJpeg;
    if (fault == 1) broken.Windows.Form2.Memo = MemoSpec{.Bounds = {32, 32, 100, 100}};
    // The call has to come back by itself with 0, as nobody closes a window here; the failure
    // shows only in the reporter.
    QCOMPARE(RunLab(broken, reporter_, "/usr/bin/cylinder", TRand::AtStartup()), 0);
    QCOMPARE(reporter_.Errors.size(), std::size_t{1});
    QCOMPARE(reporter_.Errors[0].Caption, std::string("cylinder"));
    // rfind from position 0 can match only at the start, so this is a prefix test and leaves the
    // rest of the message open.
    QVERIFY(reporter_.Errors[0].Text.rfind(textStart.toStdString(), 0) == 0);
    // Covers the top-level widgets of the whole process, so a window shown before the failure and
    // left open would be found.
    const QWidgetList windows = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }));
  }
};

}  // namespace physlabs

// Makes the QApplication that the widgets need before running the slots. The .moc file is included
// after it because the Q_OBJECT class is defined in a .cpp file and not in a header.
QTEST_MAIN(physlabs::WindowFlowTest)
#include "window_flow_test.moc"
