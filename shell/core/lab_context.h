// SPDX-License-Identifier: GPL-3.0-or-later
// What a lab's GenerateTable may use besides its text, the generator and the table.
#pragma once

#include <string>

#include "format_settings.h"

namespace physlabs {

// The runtime's own message boxes for range errors of its mathematical functions, such as
// "pow: OVERFLOW error". Showing one does not end the computation.
class MathErrorSink {
 public:
  virtual ~MathErrorSink() = default;
  virtual void ShowMathError(const std::string& text) = 0;
};

struct LabContext {
  const TFormatSettings& Format;
  MathErrorSink& MathErrors;
};

}  // namespace physlabs
