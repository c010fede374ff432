// SPDX-License-Identifier: GPL-3.0-or-later
#include "html_text.h"

namespace physlabs {

// Escapes in one pass over the input, so an entity's own '&' is never escaped again.
std::string HtmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      // UTF-8 multi-byte characters contain no ASCII bytes, so they pass whole.
      default: out += c;
    }
  }
  return out;
}

}  // namespace physlabs
