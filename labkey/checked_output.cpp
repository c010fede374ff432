// SPDX-License-Identifier: GPL-3.0-or-later
#include "checked_output.h"

#include <cerrno>
#include <cstdio>

#include "failure.h"

namespace physlabs::labkey {
namespace {

// Writes to standard output or appends to a caller's string, and turns a short write, a failed
// flush or a failed close into a Failure with the reason from errno.
[[noreturn]] void WriteFailed(const std::string& what) {
  throw Failure("cannot write " + what + ": " + SystemReason(errno));
}

}  // namespace

void KeyOutput::Write(std::string_view text) {
  if (into_ != nullptr) {
    into_->append(text);
    return;
  }
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) WriteFailed(what_);
}

void KeyOutput::Close() {
  if (into_ != nullptr) return;
  // ferror still reports an earlier write's error when this flush succeeds.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) WriteFailed(what_);
  if (std::fclose(stdout) != 0) WriteFailed(what_);
}

}  // namespace physlabs::labkey
