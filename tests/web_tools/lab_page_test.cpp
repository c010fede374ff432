// SPDX-License-Identifier: GPL-3.0-or-later
// The identification window's labels as labpages writes them into a lab's page: the font and
// the colour behind each label that the start script makes its readable colour from, in every
// lab, and the colour behind a label being the one that the page's style draws there.
#include "lab_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "all_labs.h"

namespace physlabs::web {
namespace {

const LabDefinition& Lab(const std::string& name) {
  for (const LabDefinition* lab : AllLabs()) {
    if (lab->Table.Name == name) return *lab;
  }
  throw std::runtime_error("no lab named " + name);
}

// The start tag of the element `id` in `markup`, or "" if there is none.
std::string StartTag(const std::string& markup, const std::string& id) {
  const std::size_t at = markup.find("<span id=\"" + id + "\"");
  return at == std::string::npos ? "" : markup.substr(at, markup.find('>', at) + 1 - at);
}

// The value of `property` in the rule of `selector` in `style`, or "" if it has none there.
std::string RuleValue(const std::string& style, const std::string& selector, const std::string& property) {
  const std::size_t rule = style.find(selector + " { ");
  if (rule == std::string::npos) return "";
  const std::string body = style.substr(rule, style.find('}', rule) - rule);
  const std::size_t at = body.find(" " + property + ": ");
  return at == std::string::npos ? "" : body.substr(at + property.size() + 3, body.find(';', at) - at - property.size() - 3);
}

TEST(Form1Markup, EachLabelCarriesItsFontAndTheColourBehindItInEveryLab) {
  // Red Arial Black on the window's sky blue in every lab, at the lab's own sizes.
  const struct {
    const char* Lab;
    const char* Label1;
    const char* Label2;
  } cases[] = {
      {"cylinder",
       R"(<span id="Label1" class="label" data-colour="#ff0000" data-pixel-height="19" data-bold="1" data-background="#a6caf0">)",
       R"(<span id="Label2" class="label" data-colour="#ff0000" data-pixel-height="16" data-bold="1" data-background="#a6caf0">)"},
      {"viscosity",
       R"(<span id="Label1" class="label" data-colour="#ff0000" data-pixel-height="19" data-bold="1" data-background="#a6caf0">)",
       R"(<span id="Label2" class="label" data-colour="#ff0000" data-pixel-height="16" data-bold="1" data-background="#a6caf0">)"},
      {"plate",
       R"(<span id="Label1" class="label" data-colour="#ff0000" data-pixel-height="16" data-bold="1" data-background="#a6caf0">)",
       R"(<span id="Label2" class="label" data-colour="#ff0000" data-pixel-height="16" data-bold="1" data-background="#a6caf0">)"},
      {"photocell",
       R"(<span id="Label1" class="label" data-colour="#ff0000" data-pixel-height="16" data-bold="1" data-background="#a6caf0">)",
       R"(<span id="Label2" class="label" data-colour="#ff0000" data-pixel-height="16" data-bold="1" data-background="#a6caf0">)"},
  };
  ASSERT_EQ(std::size(cases), AllLabs().size());
  for (const auto& [name, label1, label2] : cases) {
    const std::string markup = Form1Markup({&Lab(name), "", ""});
    EXPECT_EQ(StartTag(markup, "Label1"), label1) << name;
    EXPECT_EQ(StartTag(markup, "Label2"), label2) << name;
  }
}

TEST(Form1Markup, TheColourBehindALabelIsWhatTheStyleDrawsThere) {
  // The colour behind: the label's own where it is opaque, else the client's; a transparent
  // label's colour of its own is not drawn. The font's colour as the style draws it.
  const struct {
    const char* Case;
    bool Transparent;
    std::optional<Colour> Background;
    FontSpec Font;
    const char* Behind;
  } cases[] = {
      {"opaque, the client's colour", false, std::nullopt, {.Family = "Arial", .PixelHeight = 12}, "#a6caf0"},
      {"opaque, its own colour", false, clLightYellow, {.Family = "Arial", .PixelHeight = 24, .Bold = true, .Colour = clRed},
       "#ffff80"},
      {"transparent", true, std::nullopt, {.Family = "Arial", .PixelHeight = 12, .Colour = clRed}, "#a6caf0"},
      {"transparent, a colour of its own unused", true, clLightYellow, {.Family = "Arial", .PixelHeight = 12}, "#a6caf0"},
  };
  for (const auto& [what, transparent, background, font, behind] : cases) {
    LabDefinition lab = Lab("plate");
    lab.Windows.Form1.Label2.Transparent = transparent;
    lab.Windows.Form1.Label2.Background = background;
    lab.Windows.Form1.Label2.Font = font;
    const LabListing listing{&lab, "", ""};
    const std::string tag = StartTag(Form1Markup(listing), "Label2");
    const std::string style = Form1PlacesStyle(listing);
    EXPECT_NE(tag.find(std::string("data-background=\"") + behind + "\""), std::string::npos) << what << ": " << tag;
    const std::string drawn = RuleValue(style, "#Label2", "background-color");
    EXPECT_EQ(drawn.empty() ? RuleValue(style, "#Form1 > .client", "background-color") : drawn, behind) << what;
    EXPECT_NE(tag.find("data-colour=\"" + RuleValue(style, "#Label2", "color") + "\""), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace physlabs::web
