// SPDX-License-Identifier: GPL-3.0-or-later
#include "first_rows.h"

#include <functional>

namespace physlabs::labkey {

// Finds the first row of an identification by linear probing over row numbers. Enter must be
// called in row order for the row it returns to be the earliest, and the text behind the views
// must outlive the table.
std::size_t FirstRows::HashOf(std::string_view identification) { return std::hash<std::string_view>{}(identification); }

FirstRows::FirstRows(std::vector<std::string_view> identifications, std::vector<std::size_t> hashes)
    : identifications_(std::move(identifications)), hashes_(std::move(hashes)) {
  // A power of two, so that SlotOf can mask, and at least twice the rows, so that probing meets a
  // free slot: 20 rows get 64.
  std::size_t slots = 16;
  while (slots < 2 * identifications_.size()) slots *= 2;
  slots_.assign(slots, kNone);
}

std::size_t FirstRows::SlotOf(std::string_view identification, std::size_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = hash & mask;
  while (slots_[slot] != kNone &&
         (hashes_[slots_[slot]] != hash || identifications_[slots_[slot]] != identification)) {
    slot = (slot + 1) & mask;
  }
  return slot;
}

std::size_t FirstRows::Enter(std::size_t i) {
  const std::size_t slot = SlotOf(identifications_[i], hashes_[i]);
  if (slots_[slot] == kNone) slots_[slot] = i;
  return slots_[slot];
}

std::size_t FirstRows::Find(std::string_view identification) const {
  return slots_[SlotOf(identification, HashOf(identification))];
}

}  // namespace physlabs::labkey
