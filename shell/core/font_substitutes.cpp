// SPDX-License-Identifier: GPL-3.0-or-later
#include "font_substitutes.h"

#include <array>
#include <string_view>

namespace physlabs {

// Finds the family by a linear search of a fixed table and copies the match into an owned string.
FontSubstitute SubstituteFor(const std::string& family) {
  struct Entry {
    std::string_view Family, Substitute;
    bool Heaviest;
  };
  static constexpr std::array<Entry, 4> kSubstitutes{{
      {"MS Sans Serif", "Liberation Sans", false},
      {"Arial", "Liberation Sans", false},
      {"Arial Narrow", "Liberation Sans Narrow", false},
      {"Arial Black", "Liberation Sans", true},
  }};
  for (const Entry& entry : kSubstitutes) {
    // The whole name must match, case included, so "Arial" never catches "Arial Black".
    if (entry.Family == family) return {std::string(entry.Substitute), entry.Heaviest};
  }
  // Heaviest keeps its default, false.
  return {family};
}

}  // namespace physlabs
