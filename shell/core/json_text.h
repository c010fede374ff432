// SPDX-License-Identifier: GPL-3.0-or-later
// Texts written into JSON, for the answer key's records and the web pages' data.
#pragma once

#include <string>
#include <string_view>

namespace physlabs {

// Appends `text` (UTF-8) as a JSON string, quotes included: '"' and '\' escaped, every control
// character (and DEL) as \u00XX, everything else as it is.
void AppendJsonString(std::string_view text, std::string& out);

// The same as a string of its own.
std::string JsonString(std::string_view text);

}  // namespace physlabs
