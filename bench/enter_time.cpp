// SPDX-License-Identifier: GPL-3.0-or-later
// enter_time [RUNS]: for each lab, the milliseconds from a click of "ВВОД" until the lab
// window has drawn its table, medians of RUNS (15 unless told) fresh starts of the windows:
// "typed" clicks once the identification window has been on show for a student's moment
// (0.3 s) with the message loop running, "at once" clicks straight after the windows were
// created, before the message loop has run. The windows carry the lab's icon, as the
// program's do. Runs on whatever Qt platform is chosen (offscreen, xcb, wayland).
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "all_labs.h"
#include "application.h"
#include "message_box_reporter.h"
#include "unit1.h"
#include "unit2.h"

namespace {

using Clock = std::chrono::steady_clock;

// Notes the first paint of the widget it watches.
class PaintWatch : public QObject {
 public:
  bool Painted = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) Painted = true;
    return QObject::eventFilter(watched, event);
  }
};

void RunLoopFor(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

double OneClick(const physlabs::LabDefinition& lab, bool typed) {
  // The program's window icon, which every window it shows then carries.
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(
      QImage::fromData(lab.Windows.Icon.data(), static_cast<int>(lab.Windows.Icon.size()), "PNG"))));
  physlabs::MessageBoxReporter reporter;
  physlabs::TApplication application(lab, reporter, "/usr/bin/" + lab.Table.Name, physlabs::TFormatSettings::Russian(),
                                     physlabs::TRand::AtStartup());
  application.CreateForms();
  if (typed) RunLoopFor(300);
  physlabs::TForm1& form1 = application.Form1();
  form1.Edit->setText("37");
  PaintWatch watch;
  const Clock::time_point start = Clock::now();
  form1.Button1->click();
  application.Form2().StringGrid1->installEventFilter(&watch);
  QElapsedTimer limit;
  limit.start();
  while (!watch.Painted && limit.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 5);
  const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  application.Form2().StringGrid1->removeEventFilter(&watch);
  application.Form2().close();
  QApplication::processEvents();
  return watch.Painted ? milliseconds : -1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication qt(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  std::printf("%-10s %14s %14s\n", "lab", "typed (ms)", "at once (ms)");
  for (const physlabs::LabDefinition* lab : physlabs::AllLabs()) {
    OneClick(*lab, true);  // warm the caches
    std::vector<double> typed, atOnce;
    for (int i = 0; i < runs; ++i) {
      typed.push_back(OneClick(*lab, true));
      atOnce.push_back(OneClick(*lab, false));
    }
    std::printf("%-10s %14.1f %14.1f\n", lab->Table.Name.c_str(), Median(typed), Median(atOnce));
  }
  std::printf("(medians of %d starts each; the click until the lab window has drawn its table)\n", runs);
  return 0;
}
