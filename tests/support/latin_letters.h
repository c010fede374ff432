// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace physlabs::testing_support {

// The ASCII letters of a text, in order: every other letter of the lab's texts is Cyrillic.
inline std::string LatinLettersOf(const std::string& text) {
  std::string latin;
  for (const char ch : text) {
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) latin += ch;
  }
  return latin;
}

}  // namespace physlabs::testing_support
