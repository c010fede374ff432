// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace physlabs::labkey {

// Standard output with every write checked: a key cut short by a full disk or a closed pipe
// is a failure, never a success with a truncated file.
class KeyOutput {
 public:
  // `what` names the output in a failure: "the key", "the verdicts".
  explicit KeyOutput(std::string what = "the key") : what_(std::move(what)) {}
  // Into a text instead of standard output (the teacher's page, which has none).
  static KeyOutput Into(std::string& text) {
    KeyOutput output;
    output.into_ = &text;
    return output;
  }
  // Throws Failure "cannot write the key: REASON".
  void Write(std::string_view text);
  // Flushes and closes standard output, so that an error that only the last write or the
  // close reports is seen too.
  void Close();

 private:
  std::string what_;
  std::string* into_ = nullptr;
};

}  // namespace physlabs::labkey
