// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdlib>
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
  form1_->ShowCentred();
  form2_ = std::make_unique<TForm2>(*this);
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
  QApplication qt(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);  // the main window's close ends the program
  QApplication::setApplicationName(QString::fromStdString(lab.Table.Name));
  QApplication::setApplicationVersion(PHYSLABS_VERSION);
  // The installed desktop entry, by which a dock groups the windows under the lab's name.
  QGuiApplication::setDesktopFileName(QString::fromStdString("physlabs-" + lab.Table.Name));
  UseTheLabsFontForQtWidgets();
  InstallQtTranslations(qt, QLocale::system());
  if (!lab.Windows.Icon.empty()) {
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(
        QImage::fromData(lab.Windows.Icon.data(), static_cast<int>(lab.Windows.Icon.size()), "PNG"))));
  }
  MessageBoxReporter reporter;
  return RunLab(lab, reporter, QCoreApplication::applicationFilePath().toStdString(), rand);
}

}  // namespace physlabs
