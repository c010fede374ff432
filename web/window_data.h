// SPDX-License-Identifier: GPL-3.0-or-later
// The labs' windows as data for the web pages: what the desktop builds its windows from,
// written as one script that the pages (and their service worker) load.
#pragma once

#include <span>
#include <string>

#include "lab_definition.h"

namespace physlabs::web {

// What a lab's page shows of it besides its windows: its Russian name and subject, as the
// programs' desktop entries carry them.
struct LabListing {
  const LabDefinition* Lab = nullptr;
  std::string NameRu;     // "Лабораторная работа № 5"
  std::string CommentRu;  // "Ход луча в плоскопараллельной пластине"
};

// "#rrggbb", as style sheets write a colour.
std::string CssColour(Colour colour);

// The web font that the site makes from a font's substitute family (fonts/fonts.css:
// Liberation's faces, renamed as their licence asks of a changed font), or the substitute.
std::string WebFamily(const FontSpec& font);

// `self.PHYSLABS = {...};`: the shared window attributes and, per lab, its name, listing,
// identification, both windows and the grid (the pictures as file names, not as bytes).
std::string WindowDataScript(std::span<const LabListing> labs);

// The style sheet of the desktop's look that the pages' own style sheet draws with: the system
// colours, the window frame, the identification window's size and the windows' colour, as
// custom properties of the root (--button-face, --frame-border, --form1-width, ...).
std::string SystemLookStyleSheet();

}  // namespace physlabs::web
