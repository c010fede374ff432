// SPDX-License-Identifier: GPL-3.0-or-later
// A text from its pieces in one allocation: the worked results write some twenty lines a
// record, and a chain of std::string sums would allocate and copy again for each piece.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace physlabs::results {

inline std::string Joined(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  std::string text;
  text.reserve(size);
  for (const std::string_view piece : pieces) text += piece;
  return text;
}

}  // namespace physlabs::results
