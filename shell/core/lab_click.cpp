// SPDX-License-Identifier: GPL-3.0-or-later
#include "lab_click.h"

#include "application_texts.h"
#include "exceptions.h"

namespace physlabs {
namespace {

// Runs one click in layers that share a ClickOutcome. ClickAfterStartup makes a fresh one with its
// row labels, and ClickOnProgram clears the previous click's error and notices before calling
// GenerateTableForClick on its generator and table. The sink appends the runtime's message texts
// to the outcome's Notices and returns, so the computation continues.
class RecordingMathErrors final : public MathErrorSink {
 public:
  explicit RecordingMathErrors(std::vector<std::string>& texts) : texts_(texts) {}
  void ShowMathError(const std::string& text) override { texts_.push_back(text); }

 private:
  std::vector<std::string>& texts_;
};

}  // namespace

void GenerateTableForClick(const LabTableDefinition& lab, const std::string& text, TRand& rand,
                           TLabTable& table, const LabContext& context) {
  const TRand beforeClick = rand;
  try {
    lab.GenerateTable(text, rand, table, context);
  } catch (...) {
    // Restored for every kind of exception, including those ClickOnProgram does not catch.
    rand = beforeClick;
    throw;
  }
}

void ClickOnProgram(const LabTableDefinition& lab, const std::string& text,
                    const TFormatSettings& format, ClickOutcome& program) {
  program.Error.reset();
  program.Notices.clear();
  RecordingMathErrors notices(program.Notices);
  try {
    GenerateTableForClick(lab, text, program.Rand, program.Table, LabContext{format, notices});
  } catch (const Exception& e) {
    // Notices recorded before the failure stay beside the error.
    program.Error = ErrorBoxText(e);
  }
}

ClickOutcome ClickAfterStartup(const LabTableDefinition& lab, const std::string& text,
                               const TFormatSettings& format) {
  ClickOutcome outcome;
  WriteRowLabels(lab, outcome.Table);
  ClickOnProgram(lab, text, format, outcome);
  return outcome;
}

}  // namespace physlabs
