// SPDX-License-Identifier: GPL-3.0-or-later
// What a paste puts into the identification field.
#pragma once

#include <string_view>

namespace physlabs {

// The field holds one line, as the answer key reads one identification a line: a pasted
// text ends at its first line feed or carriage return, as single-line fields of other
// desktops cut it, so that a name copied from a spreadsheet cell with its line break gives
// the table of the name. The rule lives here, in the core, and every face's field follows
// it: the desktop field on each paste and drop, the web pages' field on its paste.
//   "Иванов Александр\r\n" -> "Иванов Александр"
std::string_view PastedLine(std::string_view text);

}  // namespace physlabs
