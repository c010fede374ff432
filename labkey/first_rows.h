// SPDX-License-Identifier: GPL-3.0-or-later
// The first row of each identification of a gradebook, for the lines that name one student
// twice: a table of open addressing over the rows, their hashes worked out beforehand on the
// threads that grade, so that the one pass on one processor neither hashes nor allocates a row.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace physlabs::labkey {

class FirstRows {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  static std::size_t HashOf(std::string_view identification);

  // Each row's identification and its HashOf; no row entered yet.
  FirstRows(std::vector<std::string_view> identifications, std::vector<std::size_t> hashes);
  // Row i entered: the first row of its identification, i itself when it is the first.
  std::size_t Enter(std::size_t i);
  // The first row entered with this identification, or kNone.
  std::size_t Find(std::string_view identification) const;

 private:
  std::size_t SlotOf(std::string_view identification, std::size_t hash) const;

  std::vector<std::string_view> identifications_;
  std::vector<std::size_t> hashes_;
  std::vector<std::size_t> slots_;  // a row, or kNone
};

}  // namespace physlabs::labkey
