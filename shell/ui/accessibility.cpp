// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include <QAccessibleWidget>
#include <QHeaderView>
#include <QPointer>
#include <array>

#include "picture.h"
#include "screen_pixels.h"
#include "spoken_notice.h"
#include "string_grid.h"
#include "unit1.h"
#include "unit2.h"

namespace physlabs {
namespace {

// Describes the lab's windows, picture, spoken notice and grid to Qt's accessibility layer, the
// grid as a table with an interface for each cell. InstallAccessibility registers Factory, which
// picks the interface by the object's C++ type. In the grid's interface, lookups by index, point,
// focus, selection or header all end in cellAt, which creates a cell's interface on first request
// and remembers its id. Cells keep no text or state of their own but read the grid at each call,
// and they point back to their table for parent, window and headers.
constexpr int kRows = TLabTable::kRows;
constexpr int kColumns = TLabTable::kColumns;

// The two windows, the picture and the spoken notice, which Qt would report as mere fillers,
// by their roles, in the screen's pixels.
class RoleAccessible : public QAccessibleWidget {
 public:
  RoleAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
  QRect rect() const override { return ToScreenPixels(QAccessibleWidget::rect(), *widget()); }
};

// Cells and table refer to each other, so the cell's members that use table_ are defined below,
// once GridAccessible is complete.
class GridAccessible;

// One cell; owned by its table's interface, which registers it with Qt's accessibility cache.
class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  // The arguments go row first, as in Qt's models, while the lab table's Cells are indexed column
  // first.
  GridCellAccessible(GridAccessible& table, TStringGrid* grid, int row, int column)
      : table_(table), grid_(grid), row_(row), column_(column) {}

  // The QPointer turns null when the grid is destroyed. The methods that read the grid check this
  // first and return empty answers for a cell that a reader still holds.
  bool isValid() const override { return !grid_.isNull(); }
  // A cell is no QObject, so it is reached through its table or by its registered id.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (!isValid() || t != QAccessible::Name) return {};
    return QString::fromStdString(grid_->Table().Cells[column_][row_]);
  }
  void setText(QAccessible::Text, const QString&) override {}  // the cells are read-only

  // visualRect counts from the viewport's corner, so the position is mapped through the viewport
  // and not the grid, whose frame would shift it.
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect cell = grid_->visualRect(grid_->model()->index(row_, column_));
    return ToScreenPixels(QRect(grid_->viewport()->mapToGlobal(cell.topLeft()), cell.size()), *grid_);
  }

  // Row 0 is tested first, which makes the corner cell [0][0] a column header.
  QAccessible::Role role() const override {
    if (row_ == 0) return QAccessible::ColumnHeader;
    if (column_ == 0) return QAccessible::RowHeader;
    return QAccessible::Cell;
  }

  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) return s;
    s.readOnly = true;
    s.invisible = !grid_->isVisible();
    // Header cells report neither selection nor focus, not even the ability to take them.
    if (row_ > 0 && column_ > 0) {
      s.selectable = true;
      s.focusable = true;
      s.selected = isSelected();
      // The grid keeps its current index after losing the focus, so both conditions are needed, or
      // a cell would still claim the focus.
      s.focused = grid_->hasFocus() && grid_->currentIndex() == grid_->model()->index(row_, column_);
    }
    return s;
  }

  // The cast matters: the second base lies at a different address from the object's start, and a
  // void pointer made straight from this would be read as the wrong type.
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this)
                                                   : nullptr;
  }

  // The header of column c is cell [c][0] and the header of row r is cell [0][r], for the
  // header cells themselves too: a reader asks a table for its headers through row 0 and
  // column 0.
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override;
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  bool isSelected() const override {
    return isValid() && grid_->selectionModel()->isSelected(grid_->model()->index(row_, column_));
  }
  QAccessibleInterface* table() const override;

 private:
  // A plain reference is enough because the table deletes its cells in its own destructor, so none
  // outlives it.
  GridAccessible& table_;
  QPointer<TStringGrid> grid_;
  int row_;
  int column_;
};

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit GridAccessible(TStringGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

  // Deleting by id also takes the cell out of Qt's cache. Without this the registered cells would
  // remain with a reference to a destroyed table. An id of 0 marks a cell that was never
  // requested.
  ~GridAccessible() override {
    for (QAccessible::Id id : cellIds_) {
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
  }

  // The cast holds because the constructor accepts nothing but a TStringGrid.
  TStringGrid* Grid() const { return static_cast<TStringGrid*>(widget()); }

  QRect rect() const override { return ToScreenPixels(QAccessibleWidget::rect(), *Grid()); }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // Children are the cells, row by row, as the grid numbers them in its focus events.
  int childCount() const override { return kRows * kColumns; }
  // Row-major numbering: with six columns, index 8 would be row 1, column 2.
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= kRows * kColumns) return nullptr;
    return cellAt(index / kColumns, index % kColumns);
  }
  // The dynamic_cast turns a null or foreign interface into null, and the parent check rejects a
  // cell of another grid. AccessibleChild must number cells as child does, or a reader would be
  // led to a different cell.
  int indexOfChild(const QAccessibleInterface* child) const override {
    auto* cell = dynamic_cast<const GridCellAccessible*>(child);
    if (cell == nullptr || cell->parent() != this) return -1;
    return TStringGrid::AccessibleChild(Grid()->model()->index(cell->rowIndex(), cell->columnIndex()));
  }
  // The current cell while the grid has the focus, for a reader that asks the table.
  QAccessibleInterface* focusChild() const override {
    const QModelIndex current = Grid()->currentIndex();
    return Grid()->hasFocus() && current.isValid() ? cellAt(current.row(), current.column()) : nullptr;
  }
  // Undoes the steps of a cell's rect in reverse: screen pixels to Qt's global coordinates, then
  // to the viewport, then to an index. A point outside the cells gives an invalid index and so
  // null.
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint point = Grid()->viewport()->mapFromGlobal(FromScreenPixels(QPoint(x, y), *Grid()));
    const QModelIndex index = Grid()->indexAt(point);
    return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
  }

  // The one place where cells are created. Repeated requests return the same interface, so a cell
  // keeps a single id while the table lives.
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return nullptr;
    // A reference into the array, so that the registration below stores the new id in its slot.
    QAccessible::Id& id = cellIds_[row * kColumns + column];
    if (id == 0) {
      id = QAccessible::registerAccessibleInterface(
          new GridCellAccessible(const_cast<GridAccessible&>(*this), Grid(), row, column));
    }
    return QAccessible::accessibleInterface(id);
  }
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  // The range check must come first, since cellAt returns null outside the table and its result is
  // dereferenced here.
  QString columnDescription(int column) const override {
    return column >= 0 && column < kColumns ? cellAt(0, column)->text(QAccessible::Name) : QString();
  }
  QString rowDescription(int row) const override {
    return row >= 0 && row < kRows ? cellAt(row, 0)->text(QAccessible::Name) : QString();
  }
  int columnCount() const override { return kColumns; }
  int rowCount() const override { return kRows; }

  // Counts by building the list, so the number agrees with selectedCells; interfaces for the
  // selected cells are created on the way.
  int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    for (const QModelIndex& index : Grid()->selectionModel()->selectedIndexes()) {
      cells.append(cellAt(index.row(), index.column()));
    }
    return cells;
  }
  // Whole rows and columns are never reported as selected, even if each of their cells is;
  // selection is told cell by cell.
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  // Selection stays with the keyboard: a reader cannot select rows or columns.
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}  // the shape never changes

 private:
  // Slots follow child's numbering and start at 0, meaning not created yet. It is mutable because
  // cellAt is const in Qt's interface and still has to fill it.
  mutable std::array<QAccessible::Id, kRows * kColumns> cellIds_{};
};

QWindow* GridCellAccessible::window() const { return table_.window(); }
QAccessibleInterface* GridCellAccessible::parent() const { return &table_; }
QAccessibleInterface* GridCellAccessible::table() const { return &table_; }

QList<QAccessibleInterface*> GridCellAccessible::columnHeaderCells() const {
  return {table_.cellAt(0, column_)};
}

QList<QAccessibleInterface*> GridCellAccessible::rowHeaderCells() const {
  return {table_.cellAt(row_, 0)};
}

// The class name is ignored and the type tested instead. Each call returns a new interface, which
// Qt then owns.
QAccessibleInterface* Factory(const QString& /*className*/, QObject* object) {
  if (auto* grid = dynamic_cast<TStringGrid*>(object)) return new GridAccessible(grid);
  // The two lab windows by their classes, whatever class name their meta-object gives.
  if (auto* form1 = dynamic_cast<TForm1*>(object)) return new RoleAccessible(form1, QAccessible::Window);
  if (auto* form2 = dynamic_cast<TForm2*>(object)) return new RoleAccessible(form2, QAccessible::Window);
  if (auto* notice = dynamic_cast<TSpokenNotice*>(object)) {
    return new RoleAccessible(notice, QAccessible::Notification);
  }
  if (auto* picture = dynamic_cast<TImage*>(object)) return new RoleAccessible(picture, QAccessible::Graphic);
  // Every other widget of the windows and the error box: Qt's own, in the screen's pixels.
  return InScreenPixels(object);
}

}  // namespace

// The static's initialiser runs once, so later calls do not install Factory again. Call it before
// Qt asks for a widget's interface: Qt caches the one it gets, and the widget would keep it.
void InstallAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

}  // namespace physlabs
