// SPDX-License-Identifier: GPL-3.0-or-later
// A lab's page as the build writes it: its identification window already in the markup, with
// the window's style and its start script inside the page, allowed by the page's policy
// through their hashes, so that the window opens as the page is parsed, before any other file
// of the site has come.
#pragma once

#include <string>
#include <vector>

#include "window_data.h"

namespace physlabs::web {

// What every lab page is made of besides its lab's data: the page's template (lab.html.in),
// the identification window's style sheet (form1.css, drawing with the custom properties of
// the desktop's look) and its start script (form1.js).
struct PageSources {
  std::string Template;
  std::string Form1Style;
  std::string Form1Script;
};

struct LabPage {
  std::string Html;
  std::vector<std::string> ScriptHashes;  // "'sha256-…'", as the policy names them
  std::vector<std::string> StyleHashes;
};

// The identification window of the lab as markup: its caption, labels, "ВВОД" and field, with
// the lab data's texts; shown by the start script.
std::string Form1Markup(const LabListing& lab);

// The style of the window's controls: their places, fonts and colours from the lab data.
std::string Form1PlacesStyle(const LabListing& lab);

// The template with the lab's name, window, style, script and the policy that allows them.
// The template names them @LAB_NAME@, @LAB_NAME_RU@, @FORM1@, @STYLE@, @SCRIPT@,
// @SCRIPT_HASHES@ and @STYLE_HASHES@.
LabPage WriteLabPage(const PageSources& sources, const LabListing& lab);

// The policy of the page's <meta http-equiv="Content-Security-Policy"> as a server's header:
// the page's policy with the hashes of every page and frame-ancestors 'none', which only a
// header can carry. Throws std::runtime_error if the template has no such policy.
std::string HeaderPolicy(const PageSources& sources, const std::vector<LabPage>& pages);

}  // namespace physlabs::web
