// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: owns the generator, both windows and the default failure handler.
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "error_reporter.h"
#include "format_settings.h"
#include "lab_context.h"
#include "lab_definition.h"
#include "trand.h"

namespace physlabs {

class TForm1;
class TForm2;

class TApplication final : private MathErrorSink {
 public:
  // `rand` is the generator in its start-up state; `executablePath` gives the title.
  TApplication(const LabDefinition& lab, ErrorReporter& reporter, const std::string& executablePath,
               TFormatSettings format, TRand rand);
  ~TApplication() override;
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Creates Form1 (the main window, shown centred with its button focused) and checks the
  // definition of Form2, which throws as its construction would. Form2 itself (hidden; its
  // FormCreate writes the row labels and the column widths) and the lab's window icon are
  // made 0.1 s after Form1 has drawn its first frame, while the student types, so that the
  // first window has nothing of them to wait for or to hold; or at Form2's first use, if that
  // comes first. A failure then shows the error box and ends the program.
  void CreateForms();

  TForm1& Form1() { return *form1_; }
  TForm2& Form2();
  // Whether Form2 has been built yet.
  bool Form2Built() const { return form2_ != nullptr; }
  const LabDefinition& Lab() const { return lab_; }
  TRand& Rand() { return rand_; }
  LabContext Context() { return {format_, *this}; }

  // The error box's caption: the executable's name cut at its first ".", lower case after
  // the first letter.
  const std::string& Title() const { return title_; }

  // The default handler of a failure escaping a click: the error box with the message of a
  // failure of the programs' own kind, or with an empty text for any other.
  void HandleException(std::exception_ptr failure);

  // Ends the message loop; the program then returns 0.
  void Terminate();
  bool Terminated() const { return terminated_; }

 private:
  void ShowMathError(const std::string& text) override;

  const LabDefinition& lab_;
  ErrorReporter& reporter_;
  const std::string executableName_;
  const std::string title_;
  const TFormatSettings format_;
  TRand rand_;
  bool terminated_ = false;
  std::unique_ptr<TForm1> form1_;
  std::unique_ptr<TForm2> form2_;
};

// Start-up and message loop on an existing QApplication: creates the application object and
// its windows with `rand` in its start-up state, runs the message loop until the main window
// closes, and returns 0. A failure while creating them is shown by the error box, and the
// loop is not run.
int RunLab(const LabDefinition& lab, ErrorReporter& reporter, const std::string& executablePath,
           TRand rand);

// The program entry of every lab: seeds the generator before anything else, creates the Qt
// application, then RunLab with the real message boxes.
int RunLabProgram(int argc, char* argv[], const LabDefinition& lab);

}  // namespace physlabs
