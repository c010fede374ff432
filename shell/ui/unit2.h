// SPDX-License-Identifier: GPL-3.0-or-later
// The lab window: picture, title, instruction memo and the results grid, on scrollable content.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QWidget>

#include "bevel_panel.h"
#include "picture.h"
#include "string_grid.h"

namespace physlabs {

class TApplication;

class TForm2 : public QWidget {
 public:
  explicit TForm2(TApplication& application);

  // Throws what the constructor throws for a faulty definition (a memo without its panel, a
  // picture whose bytes are not of their kind), without building anything.
  static void CheckDefinition(const Form2Spec& definition);

  // Writes the row labels into column 0 and sets the column widths: column 0 to the lab's
  // first-column width, then columns 1..5 to 55 pixels each.
  void FormCreate();

  // Shows the window maximized. On the first show the content opens scrolled right by the
  // lab's horizontal scroll, as far as the maximized viewport lets it, and from there so that
  // the control with the focus is in view, whole where the window can hold it.
  void ShowMaximized();

  // The size of the scrollable content: the right and bottom edges of the furthest controls.
  QSize ContentSize() const;

  TPanel* Panel1 = nullptr;
  TPanel* Panel2 = nullptr;
  TImage* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  TStringGrid* StringGrid1 = nullptr;
  QScrollArea* ScrollArea = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Tab and Shift+Tab scroll the control they move to into view, whole where the window can
  // hold it (the scroll area alone would bring in only the table's current cell), so that
  // on a small screen the student who tabs to the table sees all of it.
  bool focusNextPrevChild(bool next) override;

 private:
  // Closing this window closes Form1, which ends the program.
  void FormClose();
  QWidget* ParentOf(Parent parent, QPoint& origin);
  void SetTabOrder();
  void ApplyOpeningScroll();
  void ShowWhole(const QWidget* control);
  void ScrollToShow(const QWidget& control);

  TApplication& application_;
  QWidget* content_;
  bool shown_ = false;
  // The window system may size the maximized window only after the show returns, so the
  // opening scroll follows the scroll ranges until the student scrolls, tabs or restores the
  // window.
  bool openingScrollPending_ = false;
};

}  // namespace physlabs
