// SPDX-License-Identifier: GPL-3.0-or-later
// A file's whole content, as the tests read a fixture or a file written under test.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace physlabs::testing_support {

// Its bytes as they stand; empty for a file that cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace physlabs::testing_support
