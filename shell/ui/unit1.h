// SPDX-License-Identifier: GPL-3.0-or-later
// The identification window: the prompt, the input field and the button "ВВОД".
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace physlabs {

class TApplication;

class TForm1 : public QWidget {
 public:
  explicit TForm1(TApplication& application);

  // Shows the window centred on the screen, the button holding the focus.
  void ShowCentred();

  // The click of "ВВОД": shows Form2 maximized, fills its table from the input text, then
  // hides this window. A failure leaves this window on show over the partly filled table.
  void Button1Click();

  QLabel* Label1;
  QLabel* Label2;
  QLineEdit* Edit;  // "Edit1", or "Edit2" in viscosity
  QPushButton* Button1;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TApplication& application_;
};

}  // namespace physlabs
