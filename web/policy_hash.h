// SPDX-License-Identifier: GPL-3.0-or-later
// The hash by which a Content-Security-Policy allows one inline script or style sheet.
#pragma once

#include <string>
#include <string_view>

namespace physlabs::web {

// "'sha256-…'": the base64 of the SHA-256 of the element's text, byte for byte as the page
// holds it (UTF-8), as a policy's script-src and style-src name an allowed inline element.
std::string PolicyHash(std::string_view text);

}  // namespace physlabs::web
