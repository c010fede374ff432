// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told about the windows, read through Qt's accessibility interfaces
// under the offscreen platform (the same interfaces that Qt hands to AT-SPI on a desktop).
#include <QAccessible>
#include <QApplication>
#include <QTest>

#include "application.h"
#include "cylinder_lab.h"
#include "lab_click.h"
#include "plate_lab.h"
#include "program_driver.h"
#include "recording_reporter.h"
#include "spoken_notice.h"
#include "string_grid.h"
#include "unit1.h"
#include "unit2.h"

namespace physlabs {

class AccessibilityTest : public QObject {
  Q_OBJECT

  RecordingReporter reporter_;

  // Qt caches one interface per object and owns it, so callers never delete it and may compare
  // pointers for identity.
  static QAccessibleInterface* Of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

  // Every cell of the grid's table interface against the table the grid holds.
  static void CompareWithTable(QAccessibleTableInterface* table, const TLabTable& expected) {
    // A failed QCOMPARE returns from this helper only, so the calling test goes on; the sizes come
    // first so that a wrong one stops before any cell is read.
    QCOMPARE(table->rowCount(), TLabTable::kRows);
    QCOMPARE(table->columnCount(), TLabTable::kColumns);
    for (int row = 0; row < TLabTable::kRows; ++row) {
      for (int column = 0; column < TLabTable::kColumns; ++column) {
        QAccessibleInterface* cell = table->cellAt(row, column);
        QVERIFY(cell != nullptr);
        // The two sides index in opposite order: cellAt takes the row first, Cells the column
        // first.
        QCOMPARE(cell->text(QAccessible::Name), QString::fromStdString(expected.Cells[column][row]));
      }
    }
  }

 private slots:
  // Qt Test calls this before each test slot, so no test sees what an earlier one reported.
  void init() { reporter_ = {}; }

  void theFieldIsNamedByItsPromptAndTheButtonByItsCaption() {
    struct Case {
      const LabDefinition& lab;
      QString prompt;
    };
    const Case cases[] = {
        {cylinder::Lab(), "Введите Фамилию и Имя (ПРИМЕР - Иванов Александр)"},
        {plate::Lab(), "ВВЕДИТЕ ДВЕ ПОСЛЕДНИЕ ЦИФРЫ НОМЕРА ВАШЕЙ ЗАЧЕТНОЙ КНИЖКИ"},
    };
    for (const Case& c : cases) {
      auto app = StartProgram(c.lab, reporter_, "/usr/bin/lab");
      QAccessibleInterface* edit = Of(app->Form1().Edit);
      QCOMPARE(edit->role(), QAccessible::EditableText);
      QCOMPARE(edit->text(QAccessible::Name), c.prompt);
      QAccessibleInterface* button = Of(app->Form1().Button1);
      QCOMPARE(button->role(), QAccessible::Button);
      QCOMPARE(button->text(QAccessible::Name), QString("ВВОД"));
      // At startup the focus is on the button, not on the field.
      QVERIFY(button->state().focused);
    }
  }

  void theGridIsATableOfTheCellTextsWithRow0AndColumn0AsHeaders() {
    auto app = StartProgram(cylinder::Lab(), reporter_, "/usr/bin/cylinder");
    TStringGrid* grid = app->Form2().StringGrid1;
    QAccessibleInterface* iface = Of(grid);
    QCOMPARE(iface->role(), QAccessible::Table);
    QCOMPARE(iface->text(QAccessible::Name), QString("Результаты измерений"));
    QAccessibleTableInterface* table = iface->tableInterface();
    QVERIFY(table != nullptr);
    CompareWithTable(table, grid->Table());  // before the click: the row labels only

    TypeOver(app->Form1().Edit, "Иванов Александр");
    app->Form1().Button1Click();
    // The expected table is computed apart from the windows, from the same name and with Russian
    // separators; the program under test must start from the same state to match it.
    const TLabTable expected =
        ClickAfterStartup(cylinder::Table(), "Иванов Александр", TFormatSettings::Russian()).Table;
    // Checked before the interfaces, so that a wrong table fails here and not as an accessibility
    // error.
    QCOMPARE(grid->Table(), expected);
    CompareWithTable(table, expected);  // the same interfaces now read the new texts

    QCOMPARE(table->cellAt(0, 3)->role(), QAccessible::ColumnHeader);
    QCOMPARE(table->cellAt(2, 0)->role(), QAccessible::RowHeader);
    QCOMPARE(table->cellAt(2, 3)->role(), QAccessible::Cell);
    QAccessibleTableCellInterface* value = table->cellAt(2, 3)->tableCellInterface();
    QCOMPARE(value->rowIndex(), 2);
    QCOMPARE(value->columnIndex(), 3);
    // value(0) gives null for an empty list instead of reading out of range. The header keeps its
    // leading blanks.
    QCOMPARE(value->columnHeaderCells().value(0)->text(QAccessible::Name), QString("     3"));
    QCOMPARE(value->rowHeaderCells().value(0)->text(QAccessible::Name),
             QString("ДИАМЕТР ЦИЛИНДРА d,(мм)"));
    QCOMPARE(value->table(), iface);
    // a reader asks for the header of column c through row 0, of row r through column 0
    QCOMPARE(table->cellAt(0, 5)->tableCellInterface()->columnHeaderCells().value(0),
             table->cellAt(0, 5));
    QCOMPARE(table->cellAt(3, 0)->tableCellInterface()->rowHeaderCells().value(0),
             table->cellAt(3, 0));
    QCOMPARE(table->columnDescription(4), QString("     4"));

    // children row by row, as the view numbers them in its focus events
    QCOMPARE(iface->childCount(), TLabTable::kRows * TLabTable::kColumns);
    // A child's number is row * kColumns + column: cell (2, 3) follows two full rows and three
    // cells.
    QCOMPARE(iface->child(2 * TLabTable::kColumns + 3), table->cellAt(2, 3));
    QCOMPARE(iface->indexOfChild(table->cellAt(2, 3)), 2 * TLabTable::kColumns + 3);
    QCOMPARE(table->cellAt(2, 3)->parent(), iface);
    // Numbers start at 0, so the count itself is the first one past the end.
    QCOMPARE(iface->child(TLabTable::kRows * TLabTable::kColumns), nullptr);
    QCOMPARE(table->cellAt(TLabTable::kRows, 0), nullptr);
    QCOMPARE(table->cellAt(0, -1), nullptr);
  }

  void theCurrentCellIsFocusedAndSelectedAndHeadersAreNot() {
    auto app = StartProgram(cylinder::Lab(), reporter_, "/usr/bin/cylinder");
    app->Form1().Button1Click();
    TStringGrid* grid = app->Form2().StringGrid1;
    // A widget has the focus only in the active window, so this precedes setFocus.
    QApplication::setActiveWindow(&app->Form2());
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Down);
    QAccessibleTableInterface* table = Of(grid)->tableInterface();
    // One step right and one down from cell (1, 1) lead to (2, 2); if the keys went elsewhere, the
    // test stops before asking the interfaces.
    QCOMPARE(grid->currentIndex(), grid->model()->index(2, 2));
    QVERIFY(table->cellAt(2, 2)->state().focused);
    QVERIFY(table->cellAt(2, 2)->state().readOnly);
    QVERIFY(!table->cellAt(1, 1)->state().focused);
    QVERIFY(!table->cellAt(0, 2)->state().focusable);
    // Moving replaces the selection, so the cells passed on the way do not stay selected.
    QCOMPARE(table->selectedCellCount(), 1);
    QCOMPARE(table->selectedCells().value(0), table->cellAt(2, 2));
  }

  // A copy of the table is said to a reader by a notification that takes no room on the screen.
  void aCopyOfTheTableShowsANotificationWithItsWords() {
    auto app = StartProgram(cylinder::Lab(), reporter_, "/usr/bin/cylinder");
    app->Form1().Button1Click();
    TStringGrid* grid = app->Form2().StringGrid1;
    TSpokenNotice* notice = nullptr;  // a class without a meta-object of its own
    for (QObject* child : grid->parentWidget()->children()) {
      if (auto* found = dynamic_cast<TSpokenNotice*>(child)) notice = found;
    }
    QVERIFY(notice != nullptr);
    QVERIFY(!notice->isVisible());
    grid->CopyTable();
    QAccessibleInterface* iface = Of(notice);
    QCOMPARE(iface->role(), QAccessible::Notification);
    QCOMPARE(iface->text(QAccessible::Name), QString("Таблица скопирована"));
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->size(), QSize(0, 0));
  }

  // The keys and the mouse keep the cursor on the cells of the measurements: the fixed cells
  // never take it (the focus events, which Qt sends only to a bridge, are checked on a real X
  // display by tests/e2e/grid_focus_test.py).
  void theCursorNeverTakesAFixedCell() {
    auto app = StartProgram(plate::Lab(), reporter_, "/usr/bin/plate");
    TypeOver(app->Form1().Edit, "37");
    app->Form1().Button1Click();
    TStringGrid* grid = app->Form2().StringGrid1;
    QApplication::setActiveWindow(&app->Form2());
    grid->setFocus(Qt::TabFocusReason);
    QCOMPARE(grid->currentIndex(), grid->model()->index(1, 1));
    struct Move {
      QKeyCombination key;
      int row, column;  // of the cursor after the key
    };
    const Move moves[] = {
        {Qt::Key_Up, 1, 1},     {Qt::Key_Left, 1, 1},  {Qt::Key_Right, 1, 2},
        {Qt::Key_Down, 2, 2},   {Qt::Key_Home, 2, 1},  {Qt::Key_End, 2, 5},
        {Qt::Key_Right, 2, 5},  {Qt::Key_Down, 3, 5},  {Qt::Key_Down, 3, 5},
        {Qt::Key_PageUp, 1, 5}, {Qt::ControlModifier | Qt::Key_End, 3, 5},
        {Qt::ControlModifier | Qt::Key_Home, 1, 1},
        {Qt::Key_T, 1, 1},  // a letter searches no row label
    };
    QAccessibleInterface* table = Of(grid);
    for (const Move& move : moves) {
      QTest::keyClick(grid, move.key.key(), move.key.keyboardModifiers());
      const QModelIndex current = grid->currentIndex();
      QCOMPARE(QPair(current.row(), current.column()), QPair(move.row, move.column));
      // the child that the focus event names is this cell
      QCOMPARE(table->child(TStringGrid::AccessibleChild(current)),
               table->tableInterface()->cellAt(move.row, move.column));
    }
    for (const QModelIndex& fixed : {grid->model()->index(2, 0), grid->model()->index(0, 3)}) {
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(fixed).center());
      QCOMPARE(grid->currentIndex(), grid->model()->index(1, 1));
      QVERIFY(grid->hasFocus());
    }
  }
};

}  // namespace physlabs

// Makes the QApplication that the widgets need and runs the private slots as tests.
QTEST_MAIN(physlabs::AccessibilityTest)
#include "accessibility_test.moc"
