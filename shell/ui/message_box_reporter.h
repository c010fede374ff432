// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "error_reporter.h"

namespace physlabs {

// Modal message boxes. Their text is always plain text: a student's input, which the
// conversion message quotes, is never read as markup.
class MessageBoxReporter final : public ErrorReporter {
 public:
  void ShowError(const std::string& caption, const std::string& text) override;
  void ShowMathError(const std::string& caption, const std::string& text) override;
  void SetOwner(QWidget* window) override { owner_ = window; }

 private:
  QWidget* owner_ = nullptr;
};

}  // namespace physlabs
