// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit2.h"

#include <QCloseEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "application.h"
#include "controls.h"
#include "desktop.h"
#include "exceptions.h"
#include "instruction_title.h"
#include "unit1.h"

namespace physlabs {
namespace {

// Scrolls one axis so that [first, last] is in view where it fits, or its start where not.
void ScrollIntoView(QScrollBar& bar, int first, int last, int shown) {
  int value = bar.value();
  // Both ends are inclusive, hence the + 1. A control longer than the view goes to its start even
  // if part of it is already in view.
  if (last - first + 1 > shown || first < value) {
    value = first;
  } else if (last >= value + shown) {
    // With the bar at 100 and 200 pixels shown, the view covers 100 to 299. A control from 250 to
    // 349 gives 349 - 200 + 1 = 150, and the view then ends exactly at 349. A control already in
    // view leaves the value alone.
    value = last - shown + 1;
  }
  bar.setValue(value);
}

}  // namespace

// The order of the steps matters: panels before the controls that stand in them, all controls
// before the content is measured, and the grid before SetTabOrder and FormCreate, which use it.
TForm2::TForm2(TApplication& application)
    : QWidget(nullptr, Qt::Window), application_(application) {
  const Form2Spec& definition = application.Lab().Windows.Form2;
  // Throws before any child widget is made. SetTabOrder also relies on it when it reads Panel2's
  // tab order for the memo.
  CheckDefinition(definition);
  const QColor background = ToQColor(common::kFormColour);
  setObjectName("Form2");
  setWindowTitle(QString::fromStdString(definition.Caption));
  setFont(ToQFont(common::kDefaultFont));
  SetBackground(*this, background);
  setGeometry(ClientRectOf(definition.Restored));

  ScrollArea = new QScrollArea(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ScrollArea);
  ScrollArea->setFrameShape(QFrame::NoFrame);
  ScrollArea->setFocusPolicy(Qt::NoFocus);
  // The content keeps the size given to it below, and the viewport scrolls over it instead of
  // stretching it.
  ScrollArea->setWidgetResizable(false);
  SetBackground(*ScrollArea->viewport(), background);
  // It has no parent until setWidget hands it to the scroll area, which then owns it.
  content_ = new QWidget;
  content_->setObjectName("Content");
  SetBackground(*content_, background);

  // Created from bottom to top: a later sibling is drawn over an earlier one.
  if (definition.Panel1) Panel1 = new TPanel(*definition.Panel1, content_);
  if (definition.Panel2) Panel2 = new TPanel(*definition.Panel2, content_);
  if (Panel1) Panel1->setObjectName("Panel1");
  if (Panel2) Panel2->setObjectName("Panel2");

  // Each ParentOf call overwrites this offset, so it must be used before the next call. Bounds
  // count from a panel's client area: with a client origin of (2, 2), a picture at (10, 20) is
  // placed at (12, 22) in the panel widget.
  QPoint origin;
  QWidget* pictureParent = ParentOf(definition.Picture.Parent, origin);
  Image1 = new TImage(definition.Picture, pictureParent);
  Image1->setObjectName("Image1");
  Image1->setGeometry(QRect(origin + QPoint(definition.Picture.Bounds.Left, definition.Picture.Bounds.Top),
                            QSize(definition.Picture.Bounds.Width, definition.Picture.Bounds.Height)));

  QWidget* titleParent = ParentOf(definition.Title.Parent, origin);
  Label1 = CreateLabel(definition.Title, "Label1", titleParent, origin);

  if (definition.Memo) {
    QWidget* memoParent = ParentOf(Parent::Panel2, origin);
    const MemoSpec& memo = *definition.Memo;
    Memo1 = new QPlainTextEdit(memoParent);
    Memo1->setObjectName("Memo1");
    Memo1->setFont(ToQFont(memo.Font));
    Memo1->setGeometry(QRect(origin + QPoint(memo.Bounds.Left, memo.Bounds.Top),
                             QSize(memo.Bounds.Width, memo.Bounds.Height)));
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, ToQColor(memo.Background));
    palette.setColor(QPalette::Text, ToQColor(memo.Font.Colour));
    Memo1->setPalette(palette);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(memo.WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // Otherwise Tab would be typed into the memo as a character and would not lead on to the next
    // control.
    Memo1->setTabChangesFocus(true);
    QStringList lines;
    for (const std::string& line : memo.Lines) lines << QString::fromStdString(line);
    Memo1->setPlainText(lines.join('\n'));
    Memo1->setAccessibleName(QString::fromStdString(InstructionTitle(memo.Lines)));
  }

  StringGrid1 = new TStringGrid(definition.Grid, content_);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setAccessibleName(QString::fromUtf8("Результаты измерений"));

  // Follows the last control, since the size is measured from them, and precedes setWidget, which
  // gives a widget that was never resized its size hint instead.
  content_->resize(ContentSize());
  ScrollArea->setWidget(content_);
  for (QScrollBar* bar : {ScrollArea->horizontalScrollBar(), ScrollArea->verticalScrollBar()}) {
    // While the opening scroll is pending, each new range applies it again, because an earlier
    // range may have been too short for it.
    connect(bar, &QScrollBar::rangeChanged, this, [this] { ApplyOpeningScroll(); });
    // Emitted for scrolling by the user but not for setValue, so the form's own scrolling does not
    // end the opening scroll.
    connect(bar, &QScrollBar::actionTriggered, this, [this] { openingScrollPending_ = false; });
  }
  SetTabOrder();
  FormCreate();
}

void TForm2::CheckDefinition(const Form2Spec& definition) {
  // The memo stands in Panel2 and takes the panel's place in the tab order.
  if (definition.Memo && !definition.Panel2) throw Exception("Memo1 has no Panel2 to stand in");
  CheckPictureHeader(definition.Picture);
}

QWidget* TForm2::ParentOf(Parent parent, QPoint& origin) {
  // Reads the panel members, so the panels must exist by now. A parent whose panel the definition
  // leaves out falls back to the content widget with a zero offset.
  TPanel* panel = parent == Parent::Panel1 ? Panel1 : parent == Parent::Panel2 ? Panel2 : nullptr;
  origin = panel ? panel->ClientOrigin() : QPoint(0, 0);
  return panel ? static_cast<QWidget*>(panel) : content_;
}

void TForm2::SetTabOrder() {
  const Form2Spec& definition = application_.Lab().Windows.Form2;
  std::vector<std::pair<int, QWidget*>> chain{{definition.Grid.TabOrder, StringGrid1}};
  if (Memo1) chain.emplace_back(definition.Panel2->TabOrder, Memo1);
  // With equal tab orders the grid stays ahead of the memo, because it was put into the chain
  // first.
  std::stable_sort(chain.begin(), chain.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1].second, chain[i].second);
  // The window is not on show yet, but Qt remembers the choice: focusWidget() returns it, and
  // ApplyOpeningScroll brings that control into view.
  chain.front().second->setFocus();
}

bool TForm2::focusNextPrevChild(bool next) {
  // The base class has to move the focus first, so that focusWidget() below names the control
  // arrived at.
  const bool moved = QWidget::focusNextPrevChild(next);
  ShowWhole(focusWidget());  // also where the table is the only control, and Tab stays on it
  return moved;
}

void TForm2::ShowWhole(const QWidget* control) {
  if (control == nullptr || !content_->isAncestorOf(control)) return;
  openingScrollPending_ = false;  // the student moves the view from now on
  ScrollToShow(*control);
}

void TForm2::ScrollToShow(const QWidget& control) {
  // The memo is nested in a panel, so its own position is not enough. mapTo gives the position
  // within the content, the same coordinates that the scroll bars' values count in.
  const QRect wanted(control.mapTo(content_, QPoint(0, 0)), control.size());
  const QSize shown = ScrollArea->viewport()->size();
  ScrollIntoView(*ScrollArea->horizontalScrollBar(), wanted.left(), wanted.right(), shown.width());
  ScrollIntoView(*ScrollArea->verticalScrollBar(), wanted.top(), wanted.bottom(), shown.height());
}

void TForm2::FormCreate() {
  const LabTableDefinition& table = application_.Lab().Table;
  WriteRowLabels(table, StringGrid1->Table());
  // The labels were written straight into the table, so the view has to be told.
  StringGrid1->CellsChanged();
  StringGrid1->SetColumnWidth(0, table.FirstColumnWidth);
  for (int column = 1; column < TLabTable::kColumns; ++column) {
    StringGrid1->SetColumnWidth(column, common::kMeasurementColumnWidth);
  }
}

QSize TForm2::ContentSize() const {
  QSize size;
  for (const QWidget* child : content_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // right() and bottom() name the last pixel inside: a child at 10 with a width of 100 has
    // right() 109 and needs 110. The grid's spoken notice, with its empty geometry, gives -1 + 1 =
    // 0 and adds nothing.
    size = size.expandedTo(QSize(child->geometry().right() + 1, child->geometry().bottom() + 1));
  }
  return size;
}

void TForm2::ShowMaximized() {
  // Set before the show, because the scroll ranges may change during it and ApplyOpeningScroll
  // acts only while this is set. Later calls do not set it again, so a repeated click in Form1
  // does not undo the student's scrolling.
  if (!shown_) openingScrollPending_ = true;
  shown_ = true;
  showMaximized();
  // Covers a show in which no range changes and so no signal calls it.
  ApplyOpeningScroll();
}

void TForm2::ApplyOpeningScroll() {
  if (!openingScrollPending_) return;
  QScrollBar* horizontal = ScrollArea->horizontalScrollBar();
  // With a wanted scroll of 300 and a maximum of 120, the bar goes to 120. The flag stays set, so
  // a range that later grows to 400 brings it to 300.
  horizontal->setValue(std::clamp(application_.Lab().Windows.Form2.HorizontalScroll, horizontal->minimum(),
                                  horizontal->maximum()));
  // From there, the control that has the focus whole, where the window can hold it.
  if (const QWidget* focused = focusWidget(); focused != nullptr && content_->isAncestorOf(focused)) {
    // Not ShowWhole, which would clear the pending flag and end the opening scroll at its first
    // attempt.
    ScrollToShow(*focused);
  }
}

void TForm2::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && !(windowState() & Qt::WindowMaximized)) {
    // Out of the maximized state the ranges change with the window's new size, and the opening
    // scroll must not pull the view back each time.
    openingScrollPending_ = false;
  }
  QWidget::changeEvent(event);
}

void TForm2::closeEvent(QCloseEvent* event) {
  event->accept();
  FormClose();
}

// Form1's closeEvent calls the application's Terminate, so both windows end the program by the
// same path.
void TForm2::FormClose() { application_.Form1().close(); }

}  // namespace physlabs
