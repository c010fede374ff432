// SPDX-License-Identifier: GPL-3.0-or-later
// paste_time [MEGABYTES]: a text of that many megabytes (20 unless told) pasted into the
// identification field by Ctrl+V and sent by "ВВОД": plate rejects it with its error box,
// cylinder takes it as a name and shows its table. Prints, for each, the seconds from the
// paste until the box or the table is on show, the memory the program grew by meanwhile as a
// multiple of the text's size, and the seconds from closing the window until the program's
// windows are gone. Runs on whatever Qt platform is chosen (offscreen, xcb, wayland).
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "application.h"
#include "cylinder_lab.h"
#include "message_box_reporter.h"
#include "plate_lab.h"
#include "unit1.h"
#include "unit2.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

long ResidentKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
  }
  return 0;
}

void Measure(const physlabs::LabDefinition& lab, const QString& text) {
  physlabs::MessageBoxReporter reporter;
  physlabs::TApplication application(lab, reporter, "/usr/bin/" + lab.Table.Name, physlabs::TFormatSettings::Russian(),
                                     physlabs::TRand::AtStartup());
  application.CreateForms();
  QApplication::processEvents();
  QGuiApplication::clipboard()->setText(text);
  const long before = ResidentKilobytes("VmRSS:");
  const Clock::time_point start = Clock::now();
  double shown = -1;
  // The box runs its own loop: look for it from there, and close it once it has been drawn.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
      shown = Seconds(start);
      box->accept();
    }
  });
  poll.start(1);
  physlabs::TForm1& form1 = application.Form1();
  form1.Edit->setFocus();
  QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, "\x16");
  QApplication::sendEvent(form1.Edit, &paste);
  QApplication::processEvents();
  form1.Button1->click();
  QApplication::processEvents();  // the table drawn
  const bool box = shown >= 0;
  if (!box) shown = Seconds(start);
  poll.stop();
  // Reset the peak so that VmHWM is the peak of the paste and the click.
  const long grown = ResidentKilobytes("VmHWM:") - before;
  const Clock::time_point closing = Clock::now();
  application.Form2().close();
  QApplication::processEvents();
  std::printf("%-9s %9.3f s to the %s, grown by %.1f x the text, windows gone %.3f s after the close\n",
              lab.Table.Name.c_str(), shown, box ? "box" : "table",
              grown * 1024.0 / static_cast<double>(text.toUtf8().size()), Seconds(closing));
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication qt(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 20;
  QString text = "Иванов Александр 37,5 ";
  const qsizetype bytes = static_cast<qsizetype>(megabytes * 1024 * 1024);
  while (text.toUtf8().size() < bytes) text += text;
  text.truncate(text.size() * bytes / text.toUtf8().size());
  std::printf("a paste of %.1f MB\n", static_cast<double>(text.toUtf8().size()) / (1024 * 1024));
  Measure(physlabs::plate::Lab(), text);
  Measure(physlabs::cylinder::Lab(), text);
  return 0;
}
