// SPDX-License-Identifier: GPL-3.0-or-later
// The least a lab program could do before its first window: a Qt application that shows the
// cylinder's identification window and runs the message loop; no lab window behind it, no
// icon. bench/startup.sh measures the programs against it.
#include <QApplication>

#include "application.h"
#include "cylinder_lab.h"
#include "message_box_reporter.h"
#include "unit1.h"

int main(int argc, char* argv[]) {
  QApplication qt(argc, argv);
  physlabs::MessageBoxReporter reporter;
  physlabs::TApplication application(physlabs::cylinder::Lab(), reporter,
                                     QCoreApplication::applicationFilePath().toStdString(),
                                     physlabs::FormatSettingsFromUserLocale(),
                                     physlabs::TRand::AtStartup());
  physlabs::TForm1 form(application);
  form.ShowCentred();
  return QApplication::exec();
}
