// SPDX-License-Identifier: GPL-3.0-or-later
// paste_time [MEGABYTES] [--from-another-program]: a text of that many megabytes (20 unless
// told) pasted into the identification field by Ctrl+V and sent by "ВВОД": plate rejects it
// with its error box, cylinder takes it as a name and shows its table. Prints, for each, the
// seconds from the paste until the box or the table is on show, the memory the program grew
// by meanwhile as a multiple of the text's size, and the seconds from closing the window
// until the program's windows are gone. Runs on the offscreen platform and on X11 (xcb), and
// says so where the paste does not reach the field (a headless Wayland compositor). With
// --from-another-program a second process (this program again) holds the clipboard, as a
// browser does that the text was copied from, so that the paste goes through the window
// system (xcb); otherwise the program's own clipboard holds it.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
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

QString TextOf(double megabytes) {
  QString text = "Иванов Александр 37,5 ";
  const qsizetype bytes = static_cast<qsizetype>(megabytes * 1024 * 1024);
  while (text.toUtf8().size() < bytes) text += text;
  text.truncate(text.size() * bytes / text.toUtf8().size());
  return text;
}

void Measure(const physlabs::LabDefinition& lab, const QString& text, bool ownClipboard) {
  physlabs::MessageBoxReporter reporter;
  physlabs::TApplication application(lab, reporter, "/usr/bin/" + lab.Table.Name, physlabs::TFormatSettings::Russian(),
                                     physlabs::TRand::AtStartup());
  application.CreateForms();
  QApplication::processEvents();
  if (ownClipboard) QGuiApplication::clipboard()->setText(text);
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
  if (form1.Edit->text().size() < text.size()) {  // beside plate's "1"
    // A Wayland compositor hands the clipboard only to a window that a seat has focused.
    std::fprintf(stderr, "paste_time: the paste did not reach the field on this platform\n");
    std::exit(1);
  }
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
  const QStringList arguments = QApplication::arguments().mid(1);
  if (arguments.value(0) == "--hold-clipboard") {  // the other program
    QGuiApplication::clipboard()->setText(TextOf(arguments.value(1).toDouble()));
    std::printf("holding\n");
    std::fflush(stdout);
    return QApplication::exec();
  }
  QApplication::setQuitOnLastWindowClosed(false);
  const double megabytes = arguments.isEmpty() || arguments[0].startsWith("--") ? 20 : arguments[0].toDouble();
  const bool fromAnotherProgram = arguments.contains("--from-another-program");
  const QString text = TextOf(megabytes);
  std::printf("a paste of %.1f MB%s\n", static_cast<double>(text.toUtf8().size()) / (1024 * 1024),
              fromAnotherProgram ? ", from another program's clipboard" : "");
  QProcess holder;
  if (fromAnotherProgram) {
    holder.start(QApplication::applicationFilePath(), {"--hold-clipboard", QString::number(megabytes)});
    if (!holder.waitForReadyRead(60000) || QGuiApplication::clipboard()->text().size() != text.size()) {
      std::fprintf(stderr, "paste_time: the other program's clipboard is not reachable on this platform\n");
      holder.kill();
      holder.waitForFinished();
      return 1;
    }
  }
  Measure(physlabs::plate::Lab(), text, !fromAnotherProgram);
  Measure(physlabs::cylinder::Lab(), text, !fromAnotherProgram);
  holder.kill();
  holder.waitForFinished();
  return 0;
}
