// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_box_reporter.h"

#include <QMessageBox>

namespace physlabs {
namespace {

void ShowErrorBox(QWidget* owner, const std::string& caption, const std::string& text) {
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption),
                  QString::fromStdString(text), QMessageBox::Ok, owner);
  box.setTextFormat(Qt::PlainText);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);  // above the identification window
  box.exec();
}

}  // namespace

void MessageBoxReporter::ShowError(const std::string& caption, const std::string& text) {
  ShowErrorBox(owner_, caption, text);
}

void MessageBoxReporter::ShowMathError(const std::string& caption, const std::string& text) {
  ShowErrorBox(owner_, caption, text);
}

}  // namespace physlabs
