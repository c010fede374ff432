// SPDX-License-Identifier: GPL-3.0-or-later
// The lab data's Windows font families and the free, metric-compatible families that stand in
// for them on the desktop and on the web pages, all with Cyrillic letters.
#pragma once

#include <string>

namespace physlabs {

struct FontSubstitute {
  std::string Family;
  bool Heaviest = false;  // drawn at the heaviest weight the family has
};

// "MS Sans Serif" and "Arial" -> Liberation Sans, "Arial Narrow" -> Liberation Sans Narrow,
// "Arial Black" -> Liberation Sans at its heaviest; any other family stands for itself.
FontSubstitute SubstituteFor(const std::string& family);

}  // namespace physlabs
