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

  // Writes the row labels into column 0 and sets the column widths: column 0 to the lab's
  // first-column width, then columns 1..5 to 55 pixels each.
  void FormCreate();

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

 private:
  // Closing this window closes Form1, which ends the program.
  void FormClose();
  QWidget* ParentOf(Parent parent, QPoint& origin);
  void SetTabOrder();

  TApplication& application_;
  QWidget* content_;
};

}  // namespace physlabs
