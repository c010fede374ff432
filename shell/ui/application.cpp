// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <vector>

#include "application_texts.h"
#include "exceptions.h"
#include "message_box_reporter.h"
#include "program_command_line.h"
#include "qt_defaults.h"
#include "unit1.h"
#include "unit2.h"

namespace physlabs {
namespace {

std::string MessageOf(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Exception& e) {
    return ErrorBoxText(e);
  } catch (...) {
    return {};
  }
}

// Qt's messages while it opens the display, held back: on success they are written as Qt
// writes them, and on Qt's fatal failure to open any display our message replaces them.
struct OpeningTheDisplay {
  struct Held {
    QtMsgType Type;
    std::string Category, Text;
  };
  std::vector<std::string> Arguments;
  std::string Program;
  std::vector<Held> Messages;
};
OpeningTheDisplay* opening = nullptr;

bool WaylandPluginInstalled() {
  QStringList directories;
  for (const QString& path : QCoreApplication::libraryPaths()) directories << path + "/platforms";
  if (const QByteArray own = qgetenv("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty()) directories << QString::fromLocal8Bit(own);
  return std::any_of(directories.begin(), directories.end(), [](const QString& directory) {
    return !QDir(directory).entryList({"libqwayland*"}, QDir::Files).isEmpty();
  });
}

void HoldWhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    opening->Messages.push_back({type, context.category != nullptr ? context.category : "", text.toStdString()});
    return;
  }
  std::cerr << UnreachableDisplay(opening->Arguments, opening->Program,
                                  [](const char* name) { return std::getenv(name); }, WaylandPluginInstalled())
            << std::flush;
  std::_Exit(1);
}

void WriteHeldMessages(const OpeningTheDisplay& held) {
  for (const OpeningTheDisplay::Held& message : held.Messages) {
    const QMessageLogger logger(nullptr, 0, nullptr, message.Category.c_str());
    switch (message.Type) {
      case QtDebugMsg: logger.debug("%s", message.Text.c_str()); break;
      case QtInfoMsg: logger.info("%s", message.Text.c_str()); break;
      case QtWarningMsg: logger.warning("%s", message.Text.c_str()); break;
      default: logger.critical("%s", message.Text.c_str()); break;
    }
  }
}

void SetTheWindowIcon(const LabDefinition& lab) {
  if (lab.Windows.Icon.empty()) return;
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(
      QImage::fromData(lab.Windows.Icon.data(), static_cast<int>(lab.Windows.Icon.size()), "PNG"))));
}

// Calls `then` from the message loop, once, `delay` after `window` has been painted for the
// first time; deleted with the window or after the call.
class AfterFirstPaint final : public QObject {
 public:
  AfterFirstPaint(QWidget& window, std::chrono::milliseconds delay, std::function<void()> then)
      : QObject(&window), delay_(delay), then_(std::move(then)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(delay_, this, [this] {
        then_();
        deleteLater();
      });
    }
    return false;
  }

 private:
  const std::chrono::milliseconds delay_;
  std::function<void()> then_;
};

}  // namespace

TApplication::TApplication(const LabDefinition& lab, ErrorReporter& reporter,
                           const std::string& executablePath, TFormatSettings format, TRand rand)
    : lab_(lab),
      reporter_(reporter),
      executableName_(ExecutableFileName(executablePath)),
      title_(ApplicationTitle(executablePath)),
      format_(std::move(format)),
      rand_(rand) {}

TApplication::~TApplication() = default;

void TApplication::CreateForms() {
  form1_ = std::make_unique<TForm1>(*this);
  reporter_.SetOwner(form1_.get());
  form1_->ShowCentred();
  // A lab window that cannot be built fails here, at start-up, as if it had been built.
  TForm2::CheckDefinition(lab_.Windows.Form2);
  // The icon (its 256 x 256 pixels held twice over, decoded and as the window's property) and
  // the lab window's widgets were some 3 MB held and 5 to 15 ms spent before the first window
  // showed. They are made from the message loop a moment after the identification window has
  // drawn its first frame: Qt draws it when the window manager maps the window into its
  // frame, a few milliseconds before the frame itself is on the screen, and the moment leaves
  // the window system and a compositor the time to show it. A student's "ВВОД" comes seconds
  // later; the tests decode every lab's icon when the programs are built.
  new AfterFirstPaint(*form1_, std::chrono::milliseconds(100), [this] {
    try {
      Form2();
    } catch (...) {
      reporter_.ShowError(title_, MessageOf(std::current_exception()));
      form1_->hide();
      Terminate();
    }
  });
}

TForm2& TApplication::Form2() {
  // Built at its first use where that comes first (a click at once).
  if (!form2_) {
    SetTheWindowIcon(lab_);
    form2_ = std::make_unique<TForm2>(*this);
  }
  return *form2_;
}

void TApplication::HandleException(std::exception_ptr failure) {
  reporter_.ShowError(title_, MessageOf(failure));
}

void TApplication::Terminate() {
  terminated_ = true;
  QCoreApplication::quit();
}

void TApplication::ShowMathError(const std::string& text) {
  reporter_.ShowMathError(executableName_, text);
}

int RunLab(const LabDefinition& lab, ErrorReporter& reporter, const std::string& executablePath,
           TRand rand) {
  std::optional<TApplication> application;
  try {
    application.emplace(lab, reporter, executablePath, FormatSettingsFromUserLocale(), rand);
    application->CreateForms();
  } catch (...) {
    reporter.ShowError(ApplicationTitle(executablePath), MessageOf(std::current_exception()));
    return 0;
  }
  // A close that arrived while the windows were made has ended the program already.
  if (!application->Terminated()) QApplication::exec();
  return 0;
}

int RunLabProgram(int argc, char* argv[], const LabDefinition& lab) {
  const TRand rand = TRand::AtStartup();  // before any window exists
  // Answered without a display; Qt itself would abort without one, with a text of its own.
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (const auto text = InformationText(arguments, lab.Table.Name, PHYSLABS_VERSION)) {
    std::cout << *text;
    return 0;
  }
  if (const auto problem = MissingDisplay(arguments, lab.Table.Name,
                                          [](const char* name) { return std::getenv(name); })) {
    std::cerr << *problem;
    return 1;
  }
  if (const auto platforms = PlatformsWithX11Fallback(arguments, [](const char* name) { return std::getenv(name); })) {
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*platforms));
  }
  OpeningTheDisplay held{arguments, lab.Table.Name, {}};
  opening = &held;
  const QtMessageHandler previous = qInstallMessageHandler(HoldWhileOpening);
  QApplication qt(argc, argv);
  qInstallMessageHandler(previous);
  opening = nullptr;
  WriteHeldMessages(held);
  QApplication::setQuitOnLastWindowClosed(false);  // the main window's close ends the program
  QApplication::setApplicationName(QString::fromStdString(lab.Table.Name));
  QApplication::setApplicationVersion(PHYSLABS_VERSION);
  // The installed desktop entry, by which a dock groups the windows under the lab's name.
  QGuiApplication::setDesktopFileName(QString::fromStdString("physlabs-" + lab.Table.Name));
  UseTheLabsFontForQtWidgets();
  InstallQtTranslations(qt, QLocale::system());
  MessageBoxReporter reporter;
  return RunLab(lab, reporter, QCoreApplication::applicationFilePath().toStdString(), rand);
}

}  // namespace physlabs
