// SPDX-License-Identifier: GPL-3.0-or-later
#include "format_settings.h"

#include <langinfo.h>
#include <locale.h>

namespace physlabs {

// Starts from the fallback separators and overwrites them with those of a temporary locale object,
// so the process's global locale is not changed.
TFormatSettings FormatSettingsFromUserLocale() {
  TFormatSettings settings{".", ""};
  locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return settings;
  const char* decimal = nl_langinfo_l(RADIXCHAR, user);
  const char* thousands = nl_langinfo_l(THOUSEP, user);
  if (decimal != nullptr && *decimal != '\0') settings.DecimalSeparator = decimal;
  if (thousands != nullptr) settings.ThousandSeparator = thousands;
  // The separator strings belong to this locale, so they must be copied into settings before it is
  // freed.
  freelocale(user);
  return settings;
}

}  // namespace physlabs
