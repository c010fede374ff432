// SPDX-License-Identifier: GPL-3.0-or-later
// The results grid: a read-only view of a TLabTable whose row 0 and column 0 are drawn as
// fixed header cells. Cell texts are drawn as they are, leading blanks included. Ctrl+C and
// the context menu's "Копировать таблицу" put the whole table on the clipboard for a
// spreadsheet, and a screen reader hears "Таблица скопирована".
#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include "lab_table.h"
#include "lab_windows_definition.h"

namespace physlabs {

class LabTableModel : public QAbstractTableModel {
 public:
  LabTableModel(TLabTable& table, QObject* parent);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Repaints the cells after the table's texts were written.
  void CellsChanged();

  static bool IsFixed(const QModelIndex& index) { return index.row() == 0 || index.column() == 0; }

 private:
  TLabTable& table_;
};

class TSpokenNotice;

class TStringGrid : public QTableView {
 public:
  TStringGrid(const GridSpec& definition, QWidget* parent);

  TLabTable& Table() { return table_; }
  const TLabTable& Table() const { return table_; }
  void CellsChanged() { model_.CellsChanged(); }

  // Column widths in pixels, without the grid line; column 0 is the first-column width.
  void SetColumnWidth(int column, int width);
  int ColumnWidth(int column) const;

  // The table as tab-separated text, header row and column included, without leading blanks.
  void CopyTable();

  // The child of the grid's accessible interface that is the cell at `index`: the cells row
  // by row, the headers of row 0 and column 0 included.
  static int AccessibleChild(const QModelIndex& index);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  // The cursor stays on the cells of the measurements: a move that would end on a fixed cell
  // (Home, Up from row 1, Left from column 1) ends on the nearest measurement cell.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void keyboardSearch(const QString&) override {}  // a letter would put the cursor on a row label
  // The view's own accessibility events number the cells as if its hidden headers were a row
  // and a column of the table: these send the grid's own, only while the grid has the focus.
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

 private:
  void ReportCurrentCellFocused();

 private:
  TLabTable table_;
  LabTableModel model_;
  TSpokenNotice* copied_;  // beside the grid, in its parent
};

}  // namespace physlabs
