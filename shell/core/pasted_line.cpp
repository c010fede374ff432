// SPDX-License-Identifier: GPL-3.0-or-later
#include "pasted_line.h"

namespace physlabs {

std::string_view PastedLine(std::string_view text) { return text.substr(0, text.find_first_of("\n\r")); }

}  // namespace physlabs
