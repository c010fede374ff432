// SPDX-License-Identifier: GPL-3.0-or-later
// The separators with which numbers are shown and read, one character each (UTF-8).
#pragma once

#include <string>

namespace physlabs {

struct TFormatSettings {
  std::string DecimalSeparator;
  std::string ThousandSeparator;

  // A Russian desktop: decimal comma, digits grouped by the no-break space.
  static TFormatSettings Russian() { return {",", "\u00A0"}; }
  // An English desktop: decimal point, digits grouped by a comma.
  static TFormatSettings English() { return {".", ","}; }
};

// The separators of the user's locale (LC_ALL, LC_NUMERIC and LANG, as the C library reads
// them). A locale that is not installed, or that gives an empty separator, falls back to the
// C locale's "." and no grouping character.
TFormatSettings FormatSettingsFromUserLocale();

}  // namespace physlabs
