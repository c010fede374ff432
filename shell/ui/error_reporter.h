// SPDX-License-Identifier: GPL-3.0-or-later
// Where the shell's message boxes go. The programs show real modal boxes; tests record them.
#pragma once

#include <string>

class QWidget;

namespace physlabs {

class ErrorReporter {
 public:
  virtual ~ErrorReporter() = default;
  // The error box: the failure's text (already with its full stop), an error icon, one OK button.
  virtual void ShowError(const std::string& caption, const std::string& text) = 0;
  // The runtime's range-error box of a mathematical function; same look, own caption.
  virtual void ShowMathError(const std::string& caption, const std::string& text) = 0;
  // The window that the boxes belong to from now on: they stand centred over it, and it gets
  // the focus back when they close.
  virtual void SetOwner(QWidget* /*window*/) {}
};

}  // namespace physlabs
