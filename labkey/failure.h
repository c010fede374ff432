// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstring>
#include <stdexcept>
#include <string>

namespace physlabs::labkey {

// A run that cannot give the whole key (unreadable input, a line it cannot read, a write that
// failed): its one-line reason goes to standard error and the exit code is 1.
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The system's reason for errno, e.g. "No space left on device".
inline std::string SystemReason(int error) { return std::strerror(error); }

}  // namespace physlabs::labkey
