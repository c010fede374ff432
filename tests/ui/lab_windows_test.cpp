// SPDX-License-Identifier: GPL-3.0-or-later
// Every lab's two windows under the offscreen platform, widget by widget against the lab's
// own definition: each control stands where, and shows what, its data says. The labs' own
// tests check what the data cannot say (focus, drawing order, the pictures' content, scrolling).
#include <QAccessible>
#include <QApplication>
#include <QTest>

#include "all_labs.h"
#include "application.h"
#include "bevel_panel.h"
#include "desktop.h"
#include "picture.h"
#include "program_driver.h"
#include "recording_reporter.h"
#include "string_grid.h"
#include "unit1.h"
#include "unit2.h"

// Lets a pointer to a lab be a column of test data: addColumn stores it and QFETCH reads it back
// by its meta-type. The macro specialises a Qt template, so it stands outside the namespace and
// names the type in full.
Q_DECLARE_METATYPE(const physlabs::LabDefinition*)

namespace physlabs {
namespace {

QColor Rgb(Colour colour) { return QColor(colour.Red, colour.Green, colour.Blue); }

// `origin` shifts the place only, the size stays: bounds at 10, 20 with an origin of 2, 2 give a
// rectangle whose corner is at 12, 22.
QRect Rect(const Bounds& bounds, QPoint origin = {}) {
  return QRect(origin + QPoint(bounds.Left, bounds.Top), QSize(bounds.Width, bounds.Height));
}

// A failed QCOMPARE returns from this helper alone: the failure is recorded, but the calling test
// goes on. A font set in points fails the first check, since Qt then gives -1 as its pixel size.
void CompareFont(const QFont& shown, const FontSpec& defined) {
  QCOMPARE(shown.pixelSize(), defined.PixelHeight);
  QCOMPARE(shown.bold(), defined.Bold);
  QCOMPARE(shown.italic(), defined.Italic);
}

// A label: its text, font and colours, at its place in `parent` (whose client area starts at
// `origin`), of its own size unless it follows its text.
void CompareLabel(const QLabel* label, const LabelSpec& defined, const QWidget* parent, QPoint origin) {
  QCOMPARE(label->parentWidget(), parent);
  QCOMPARE(label->text(), QString::fromStdString(defined.Text));
  QCOMPARE(label->pos(), Rect(defined.Bounds, origin).topLeft());
  // A label that follows its text has a size that depends on the fonts at hand, so only its place
  // is compared.
  if (!defined.AutoSize) QCOMPARE(label->size(), Rect(defined.Bounds).size());
  CompareFont(label->font(), defined.Font);
  QCOMPARE(label->palette().color(QPalette::WindowText), Rgb(defined.Font.Colour));
  QCOMPARE(label->autoFillBackground(), !defined.Transparent);
  // Without a colour of its own in the data, the label's background colour is left unchecked.
  if (defined.Background) QCOMPARE(label->palette().color(QPalette::Window), Rgb(*defined.Background));
}

}  // namespace

// Qt Test calls each slot once for every row that its _data slot adds, one row per lab. The window
// tests start a whole program for the row, without clicking anything, and compare its widgets with
// the same definition the program was started from. The picture test needs no program and works on
// the data alone.
class LabWindowsTest : public QObject {
  Q_OBJECT

 private:
  // Handed to every program started here, and not cleared by this class between rows. Both tests
  // that compare a window with its definition end by checking that it holds no errors.
  RecordingReporter reporter_;

  // The lab's name is the row's tag, so a failure names its lab and one lab can be run alone. A
  // row holds just the pointer, so the definitions must outlive the test run.
  static void AllLabsData() {
    QTest::addColumn<const LabDefinition*>("lab");
    for (const LabDefinition* lab : AllLabs()) QTest::newRow(lab->Table.Name.c_str()) << lab;
  }

 private slots:
  void theIdentificationWindowShowsItsDefinition_data() { AllLabsData(); }

  void theIdentificationWindowShowsItsDefinition() {
    QFETCH(const LabDefinition*, lab);
    const Form1Spec& defined = lab->Windows.Form1;
    auto app = StartProgram(*lab, reporter_, "/usr/bin/" + lab->Table.Name);
    TForm1& form1 = app->Form1();
    // The expected title is taken from Form2: both windows carry the one caption.
    QCOMPARE(form1.windowTitle(), QString::fromStdString(lab->Windows.Form2.Caption));
    CompareLabel(form1.Label1, defined.Label1, &form1, {});
    CompareLabel(form1.Label2, defined.Label2, &form1, {});

    QCOMPARE(form1.Edit->objectName(), QString::fromStdString(defined.Edit.Name));
    QCOMPARE(form1.Edit->geometry(), Rect(defined.Edit.Bounds));
    QCOMPARE(form1.Edit->text(), QString::fromStdString(defined.Edit.InitialText));
    CompareFont(form1.Edit->font(), defined.Edit.Font);
    QCOMPARE(form1.Edit->palette().color(QPalette::Text), Rgb(defined.Edit.Font.Colour));
    if (defined.Edit.Background) {
      QCOMPARE(form1.Edit->palette().color(QPalette::Base), Rgb(*defined.Edit.Background));
    }

    QCOMPARE(form1.Button1->text(), QString("ВВОД"));
    // The data gives only the button's place; its size, 105 x 33, is the same for every lab.
    QCOMPARE(form1.Button1->geometry(), QRect(defined.ButtonLeft, defined.ButtonTop, 105, 33));
    QVERIFY(reporter_.Errors.empty());
  }

  void theLabWindowShowsItsDefinition_data() { AllLabsData(); }

  void theLabWindowShowsItsDefinition() {
    QFETCH(const LabDefinition*, lab);
    const Form2Spec& defined = lab->Windows.Form2;
    auto app = StartProgram(*lab, reporter_, "/usr/bin/" + lab->Table.Name);
    TForm2& form2 = app->Form2();
    QCOMPARE(form2.windowTitle(), QString::fromStdString(defined.Caption));
    // QWidget::geometry() leaves out the window's frame, so it is compared with a client
    // rectangle.
    QCOMPARE(form2.geometry(), ClientRectOf(defined.Restored));

    // Checked both ways: a panel in the data must exist, and one that is not there must not. A
    // mismatch ends the test here, before the lines below use a null pointer.
    QCOMPARE(form2.Panel1 != nullptr, defined.Panel1.has_value());
    QCOMPARE(form2.Panel2 != nullptr, defined.Panel2.has_value());
    if (defined.Panel1) QCOMPARE(form2.Panel1->geometry(), Rect(defined.Panel1->Bounds));
    if (defined.Panel2) QCOMPARE(form2.Panel2->geometry(), Rect(defined.Panel2->Bounds));
    // A control in a panel stands in the panel's client area; one on the window in the
    // scrolled content, the grid's parent.
    const QWidget* content = form2.StringGrid1->parentWidget();
    // Gives the widget a control must be a child of, and the offset to add to its defined bounds.
    // Anything but the two panels, or a panel this lab lacks, falls back to the content with no
    // offset.
    auto parentOf = [&](Parent parent) -> std::pair<const QWidget*, QPoint> {
      const TPanel* panel = parent == Parent::Panel1 ? form2.Panel1
                            : parent == Parent::Panel2 ? form2.Panel2 : nullptr;
      if (panel == nullptr) return {content, QPoint()};
      // Qt counts a child's place from the panel's outer corner, the data from its client area;
      // the origin makes up the difference.
      return {panel, panel->ClientOrigin()};
    };

    const auto [pictureParent, pictureOrigin] = parentOf(defined.Picture.Parent);
    QCOMPARE(form2.Image1->parentWidget(), pictureParent);
    QCOMPARE(form2.Image1->geometry(), Rect(defined.Picture.Bounds, pictureOrigin));
    QCOMPARE(form2.Image1->Stretch(), defined.Picture.Stretch);
    // a reader's image, by the words of the lab's data, which name and describe it
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(form2.Image1);
    QCOMPARE(picture->role(), QAccessible::Graphic);
    QCOMPARE(picture->text(QAccessible::Name), QString::fromStdString(defined.Picture.Name));
    QCOMPARE(picture->text(QAccessible::Description), QString::fromStdString(defined.Picture.Description));
    // Checks the data itself: two empty strings would pass the comparisons above. A description no
    // longer than the name fails too.
    QVERIFY(!defined.Picture.Name.empty() && defined.Picture.Description.size() > defined.Picture.Name.size());

    const auto [titleParent, titleOrigin] = parentOf(defined.Title.Parent);
    CompareLabel(form2.Label1, defined.Title, titleParent, titleOrigin);

    QCOMPARE(form2.Memo1 != nullptr, defined.Memo.has_value());
    if (defined.Memo) {
      // The memo is looked for in Panel2 whatever the lab; its place is then compared like the
      // other controls'.
      const auto [memoParent, memoOrigin] = parentOf(Parent::Panel2);
      QCOMPARE(form2.Memo1->parentWidget(), memoParent);
      QCOMPARE(form2.Memo1->geometry(), Rect(defined.Memo->Bounds, memoOrigin));
      QStringList lines;
      for (const std::string& line : defined.Memo->Lines) lines << QString::fromStdString(line);
      // The text has one line break between lines and none at the end, so a missing or added empty
      // line shows up as a difference.
      QCOMPARE(form2.Memo1->toPlainText(), lines.join('\n'));
      CompareFont(form2.Memo1->font(), defined.Memo->Font);
      QCOMPARE(form2.Memo1->palette().color(QPalette::Base), Rgb(defined.Memo->Background));
      QCOMPARE(form2.Memo1->palette().color(QPalette::Text), Rgb(defined.Memo->Font.Colour));
      QCOMPARE(form2.Memo1->lineWrapMode() == QPlainTextEdit::WidgetWidth, defined.Memo->WordWrap);
    }

    const TStringGrid& grid = *form2.StringGrid1;
    QCOMPARE(grid.geometry(), Rect(defined.Grid.Bounds));
    CompareFont(grid.font(), defined.Grid.Font);
    QCOMPARE(grid.ColumnWidth(0), lab->Table.FirstColumnWidth);
    for (int column = 1; column < TLabTable::kColumns; ++column) QCOMPARE(grid.ColumnWidth(column), 55);
    // Row 0 holds the column headers and has no label in the data, so the labels are one behind:
    // row 1 shows RowLabels[0]. Cells takes the column first, then the row.
    for (int row = 1; row < TLabTable::kRows; ++row) {
      QCOMPARE(grid.Table().Cells[0][row], lab->Table.RowLabels[row - 1]);
    }
    QVERIFY(reporter_.Errors.empty());
  }

  // Where the programs no longer decode them before their first window: every picture and
  // icon decodes whole, at its size.
  void thePictureAndTheIconDecode_data() { AllLabsData(); }

  void thePictureAndTheIconDecode() {
    QFETCH(const LabDefinition*, lab);
    const PictureSpec& picture = lab->Windows.Form2.Picture;
    CheckPicture(picture);
    const QImage image = DecodePicture(picture);
    QVERIFY(!image.isNull());
    // A floor for all labs, not an exact size: the photocell picture's 660 x 578 and the plate
    // picture's 625 x 525 both pass.
    QVERIFY(image.width() >= 600 && image.height() >= 500);
    CheckPictureHeader(picture);
    const std::span<const unsigned char> icon = lab->Windows.Icon;
    QVERIFY(!icon.empty());
    const QImage decoded = QImage::fromData(icon.data(), static_cast<int>(icon.size()), "PNG");
    // Must come before the check that the icon is square: an image that failed to decode is 0 x 0
    // and would pass it.
    QVERIFY(!decoded.isNull());
    QCOMPARE(decoded.width(), decoded.height());
  }

  // A screen reader names the instruction, where plate and photocell open with the focus, by
  // its title line.
  void theInstructionIsNamedByItsTitle_data() {
    QTest::addColumn<const LabDefinition*>("lab");
    QTest::addColumn<QString>("name");
    for (const LabDefinition* lab : AllLabs()) {
      // The viscosity lab is picked out first because its title is worded differently. A lab
      // without a memo gets an empty name, which is never compared, as the test skips that row.
      const QString name = lab->Table.Name == "viscosity" ? "Инструкция к работе."
                           : lab->Windows.Form2.Memo   ? "Краткая инструкция к выполнению работы"
                                                       : QString();
      QTest::newRow(lab->Table.Name.c_str()) << lab << name;
    }
  }

  void theInstructionIsNamedByItsTitle() {
    QFETCH(const LabDefinition*, lab);
    QFETCH(QString, name);
    auto app = StartProgram(*lab, reporter_, "/usr/bin/" + lab->Table.Name);
    QPlainTextEdit* memo = app->Form2().Memo1;
    // Skips this lab's row only. That the memo is missing just where the data has none is checked
    // in theLabWindowShowsItsDefinition.
    if (memo == nullptr) QSKIP("no instruction in this lab");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(memo);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), name);
  }
};

}  // namespace physlabs

QTEST_MAIN(physlabs::LabWindowsTest)
#include "lab_windows_test.moc"
