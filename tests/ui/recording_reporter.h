// SPDX-License-Identifier: GPL-3.0-or-later
// Records the shell's message boxes instead of showing them, so that no modal box waits for a
// click that a test cannot give.
#pragma once

#include <string>
#include <vector>

#include "error_reporter.h"

namespace physlabs {

struct ShownBox {
  std::string Caption;
  std::string Text;
  friend bool operator==(const ShownBox&, const ShownBox&) = default;
};

class RecordingReporter final : public ErrorReporter {
 public:
  void ShowError(const std::string& caption, const std::string& text) override {
    Errors.push_back({caption, text});
  }
  void ShowMathError(const std::string& caption, const std::string& text) override {
    MathErrors.push_back({caption, text});
  }

  std::vector<ShownBox> Errors;
  std::vector<ShownBox> MathErrors;
};

}  // namespace physlabs
