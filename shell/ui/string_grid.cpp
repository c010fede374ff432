// SPDX-License-Identifier: GPL-3.0-or-later
#include "string_grid.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "desktop.h"
#include "accessibility.h"
#include "spoken_notice.h"

namespace physlabs {
namespace {

// A header section includes its grid line while the widths and heights given by callers do not, so
// this is added wherever a section is sized and taken off again when a width is read.
constexpr int kGridLineWidth = 1;
constexpr int kTextInset = 2;  // text starts two pixels right of and below the cell's corner
const QColor kGridLineColour = ToQColor(system_look::kGridLine);

// Draws the cells as the desktop's string grid does: fixed cells in the button face colour
// with a raised edge, the others on the window colour, the current cell highlighted while the
// grid does not have the focus and framed by a focus rectangle while it has.
class GridCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Draws the whole cell without calling the base class, so whatever the style would add to a cell
  // does not appear. Selection and focus show only through the branches below.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    using namespace system_colours;
    const QRect cell = option.rect;
    const bool fixed = LabTableModel::IsFixed(index);
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = option.state & QStyle::State_HasFocus;
    const bool gridFocused = option.widget != nullptr && option.widget->hasFocus();

    QColor background = fixed ? kButtonFace : kWindow;
    QColor text = Qt::black;
    if (selected && !gridFocused) {
      background = kHighlight;
      text = kHighlightText;
    }
    painter->fillRect(cell, background);
    // The shadow lines come second because the lines share end points: the bottom-left and
    // top-right corner pixels are painted twice and end in the shadow colour.
    if (fixed) {
      painter->setPen(kButtonHighlight);
      painter->drawLine(cell.topLeft(), cell.topRight());
      painter->drawLine(cell.topLeft(), cell.bottomLeft());
      painter->setPen(kButtonShadow);
      painter->drawLine(cell.bottomLeft(), cell.bottomRight());
      painter->drawLine(cell.topRight(), cell.bottomRight());
    }
    painter->setFont(option.font);
    painter->setPen(text);
    // Text drawn from a point is not bounded by the cell, so the clip keeps a long text out of its
    // neighbour.
    painter->setClipRect(cell);
    const QFontMetrics metrics(option.font);
    // drawText takes the baseline, not the top of the text. With the cell's top at 20 and an
    // ascent of 11, the baseline is at 20 + 2 + 11 = 33.
    painter->drawText(cell.left() + kTextInset, cell.top() + kTextInset + metrics.ascent(),
                      index.data(Qt::DisplayRole).toString());
    if (focused && gridFocused && !fixed) {
      painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
      // An outline drawn with a one-pixel pen covers one pixel more than the rectangle's width and
      // height. For a cell 56 pixels wide the rectangle is made 55, and the frame ends on the
      // cell's last pixel.
      painter->drawRect(cell.adjusted(0, 0, -1, -1));
    }
    // The same painter goes on to the next cell, whose background is filled before its own clip is
    // set. With this clip still on, that fill would be cut to the present cell.
    painter->setClipping(false);
  }
};

}  // namespace

// The model keeps a reference, not a copy, so the table must outlive it. In TStringGrid the table
// is declared before the model and is therefore destroyed after it.
LabTableModel::LabTableModel(TLabTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {}

int LabTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells have no children: a table model answers zero for it here
  // and in columnCount.
  return parent.isValid() ? 0 : TLabTable::kRows;
}

int LabTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : TLabTable::kColumns;
}

QVariant LabTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  // The table is indexed by column first, then row, the reverse of the order in which Qt's index()
  // takes them.
  return QString::fromStdString(table_.Cells[index.column()][index.row()]);
}

Qt::ItemFlags LabTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Fixed cells stay enabled but cannot be selected. Being enabled does not stop them from
  // becoming the current cell, which is why moveCursor and mousePressEvent guard against it.
  return IsFixed(index) ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void LabTableModel::CellsChanged() {
  // Writers change the texts directly through Table(), which the model does not notice, so the
  // view learns of new texts only from this signal.
  emit dataChanged(index(0, 0), index(TLabTable::kRows - 1, TLabTable::kColumns - 1));
}

// The notice is made in the grid's parent, which owns it. The model is both a member and a QObject
// child of the grid: as a member it is destroyed first and leaves the child list, so it is not
// deleted twice.
TStringGrid::TStringGrid(const GridSpec& definition, QWidget* parent)
    : QTableView(parent), model_(table_, this), copied_(new TSpokenNotice(parent)) {
  InstallAccessibility();
  setModel(&model_);
  setItemDelegate(new GridCellDelegate(this));
  setFont(ToQFont(definition.Font));
  setGeometry(definition.Bounds.Left, definition.Bounds.Top, definition.Bounds.Width, definition.Bounds.Height);
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  setShowGrid(true);
  setGridStyle(Qt::SolidLine);
  setStyleSheet(QString("QTableView { gridline-color: %1; }").arg(kGridLineColour.name()));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setTabKeyNavigation(false);  // Tab leaves the grid, as it leaves any other control
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // A header holds its sections to at least its minimum size, by default one chosen by the style,
  // which could enlarge low rows or narrow columns. This has to come before the row heights are
  // set.
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  for (int row = 0; row < TLabTable::kRows; ++row) {
    setRowHeight(row, common::kRowHeight + kGridLineWidth);
  }
  // The first measurement cell. This already runs currentChanged, which reports nothing because
  // the grid does not have the focus yet.
  setCurrentIndex(model_.index(1, 1));

  auto* copy = new QAction(QString::fromUtf8(common::kCopyTable), this);
  connect(copy, &QAction::triggered, this, &TStringGrid::CopyTable);
  addAction(copy);
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TStringGrid::CopyTable() {
  QGuiApplication::clipboard()->setText(QString::fromStdString(TableAsTabSeparatedText(table_)));
  copied_->Say(QString::fromUtf8(common::kTableCopied));
}

int TStringGrid::AccessibleChild(const QModelIndex& index) {
  // Were the table six columns wide, the cell at row 2, column 3 would be child 2 * 6 + 3 = 15.
  return index.row() * TLabTable::kColumns + index.column();
}

void TStringGrid::ReportCurrentCellFocused() {
  const QModelIndex current = currentIndex();
  // The focus is checked here because the current cell can also be changed by code, and because
  // the call queued by focusInEvent may run after the focus has moved on.
  if (!current.isValid() || !hasFocus() || !isVisible()) return;
  QAccessibleEvent event(this, QAccessible::Focus);
  event.setChild(AccessibleChild(current));
  QAccessible::updateAccessibility(&event);
}

void TStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QAbstractItemView::currentChanged(current, previous);  // past QTableView's events
  ReportCurrentCellFocused();
}

void TStringGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  // The selection is the current cell, which its focus event reports.
  QAbstractItemView::selectionChanged(selected, deselected);
}

void TStringGrid::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  // Entering the table names its current cell, with its headers, after the table itself: the
  // table's own focus event comes once this event has been handled.
  QMetaObject::invokeMethod(this, [this] { ReportCurrentCellFocused(); }, Qt::QueuedConnection);
}

QModelIndex TStringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex target = QTableView::moveCursor(action, modifiers);
  // An invalid index has row and column -1, which the clamping below would turn into the cell (1,
  // 1).
  if (!target.isValid()) return target;
  // Left from (2, 1) leads to (2, 0) and is brought back to (2, 1), so the cursor stays where it
  // was.
  return model()->index(std::max(target.row(), 1), std::max(target.column(), 1));
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
  const QModelIndex pressed = indexAt(event->position().toPoint());
  // Fixed cells are enabled, so the base class would make the pressed one current.
  if (pressed.isValid() && LabTableModel::IsFixed(pressed)) {  // the focus, not the cursor
    setFocus(Qt::MouseFocusReason);
    event->accept();
    return;
  }
  QTableView::mousePressEvent(event);
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {  // the whole table, not only the current cell
    CopyTable();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void TStringGrid::SetColumnWidth(int column, int width) {
  // A width of 55 makes a section of 56 pixels, and ColumnWidth gives 55 back.
  setColumnWidth(column, width + kGridLineWidth);
}

int TStringGrid::ColumnWidth(int column) const { return columnWidth(column) - kGridLineWidth; }

}  // namespace physlabs
