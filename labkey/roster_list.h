// SPDX-License-Identifier: GPL-3.0-or-later
// The roster's file read: one identification a line as the key reads its list, or a CSV roster
// (an export of a learning system's participants) whose first line names the identification's
// column among others, separated by tabs, semicolons or commas.
#pragma once

#include <string>
#include <string_view>

#include "check_roster.h"
#include "identification_list.h"

namespace physlabs::labkey {

// A CSV roster's columns other than the identification's are kept, in their order, with their
// header's names; a column with a blank name is none. Throws Failure naming the first line that
// is not valid in the encoding, and `source`.
RosterList ReadRosterList(std::string_view text, const LineDecoder& decoder, const std::string& source);

}  // namespace physlabs::labkey
