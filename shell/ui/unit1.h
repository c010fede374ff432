// SPDX-License-Identifier: GPL-3.0-or-later
// The identification window: the prompt, the input field and the button "ВВОД".
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "identification_field.h"

class QKeyEvent;

namespace physlabs {

class TApplication;
class TForm2;

class TForm1 : public QWidget {
 public:
  explicit TForm1(TApplication& application);

  // Shows the window centred on the screen, the button holding the focus.
  void ShowCentred();

  // The click of "ВВОД": shows Form2 maximized, fills its table from the input text, then
  // hides this window. A failure leaves this window on show over the partly filled table.
  // After a successful click, further clicks do nothing.
  void Button1Click();

  QLabel* Label1;
  QLabel* Label2;
  TIdentificationField* Edit;  // "Edit1", or "Edit2" in viscosity
  QPushButton* Button1;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // While the button has the focus, a typed printable character other than the blank moves
  // the focus into the field and goes there; Enter and the blank still press the button.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static bool TypesIntoTheField(const QKeyEvent& key);
  // Makes this window a transient window of the lab window once that is on show.
  void KeepAboveTheLabWindow(TForm2& form2);

  TApplication& application_;
  bool succeeded_ = false;
};

}  // namespace physlabs
