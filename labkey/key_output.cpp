// SPDX-License-Identifier: GPL-3.0-or-later
#include "key_output.h"

#include <cerrno>
#include <cstdio>

#include "failure.h"

namespace physlabs::labkey {
namespace {

// Call straight after the failed stdio call, before anything else can change errno.
[[noreturn]] void WriteFailed() { throw Failure("cannot write the key: " + SystemReason(errno)); }

}  // namespace

void KeyOutput::Write(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) WriteFailed();
}

void KeyOutput::Close() {
  // fwrite may only have filled the buffer, so a full disk can first show here or at fclose.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) WriteFailed();
  if (std::fclose(stdout) != 0) WriteFailed();
}

}  // namespace physlabs::labkey
