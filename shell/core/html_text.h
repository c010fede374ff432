// SPDX-License-Identifier: GPL-3.0-or-later
// Texts written into HTML, for the printed key and the lab pages' markup.
#pragma once

#include <string>
#include <string_view>

namespace physlabs {

// `text` (UTF-8) as HTML holds it in an element or in a quoted attribute: '&', '<', '>', '"'
// and '\'' as entities, everything else as it is.
std::string HtmlText(std::string_view text);

}  // namespace physlabs
