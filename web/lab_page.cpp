// SPDX-License-Identifier: GPL-3.0-or-later
#include "lab_page.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "font_substitutes.h"
#include "html_text.h"
#include "lab_table.h"
#include "policy_hash.h"
#include "system_look.h"

namespace physlabs::web {
namespace {

std::string Pixels(int value) { return std::to_string(value) + "px"; }

std::string PlaceRules(const Bounds& bounds, bool sized) {
  std::string out = "left: " + Pixels(bounds.Left) + "; top: " + Pixels(bounds.Top) + ";";
  if (sized) out += " width: " + Pixels(bounds.Width) + "; height: " + Pixels(bounds.Height) + ";";
  return out;
}

std::string FontRules(const FontSpec& font) {
  const bool heaviest = SubstituteFor(font.Family).Heaviest;
  // The site's own sans-serif by form1.css's custom property, which names it only once the page
  // has asked for the web fonts.
  const std::string family = WebFamily(font);
  return " font-family: " + (family == "Lab Sans" ? std::string("var(--lab-sans)") : "\"" + family + "\", sans-serif") +
         "; font-size: " + Pixels(font.PixelHeight) +
         "; font-weight: " + (heaviest ? "900" : font.Bold ? "700" : "400") +
         "; font-style: " + (font.Italic ? "italic" : "normal") + "; color: " + CssColour(font.Colour) + ";";
}

// The colour that a label's text sits on: its own where it is opaque (the lab's, or the window
// client's that it stands in), else the client's, in both of the window's layouts (form1.css's
// phone layout keeps the client's colour and the labels' own).
Colour LabelBackground(const LabelSpec& label) {
  return label.Transparent ? common::kFormColour : label.Background.value_or(common::kFormColour);
}

std::string LabelRules(const char* id, const LabelSpec& label) {
  std::string out = std::string("#") + id + " { " + PlaceRules(label.Bounds, !label.AutoSize) + FontRules(label.Font);
  if (!label.Transparent) out += " background-color: " + CssColour(LabelBackground(label)) + ";";
  return out + " }\n";
}

// A label of the window as markup, with what the start script makes its colour readable from
// before the window opens, without computing any style: its font's colour, pixel height and
// boldness, and the colour it sits on.
std::string LabelMarkup(const char* id, const LabelSpec& label) {
  return std::string("<span id=\"") + id + "\" class=\"label\" data-colour=\"" + CssColour(label.Font.Colour) +
         "\" data-pixel-height=\"" + std::to_string(label.Font.PixelHeight) + "\" data-bold=\"" +
         (label.Font.Bold ? "1" : "0") + "\" data-background=\"" + CssColour(LabelBackground(label)) + "\">" +
         HtmlText(label.Text) + "</span>\n";
}

void ReplaceAll(std::string& text, std::string_view name, std::string_view value) {
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size())) {
    text.replace(at, name.size(), value);
  }
}

std::string Joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
  return out;
}

}  // namespace

std::string Form1Markup(const LabListing& lab) {
  const Form1Spec& form = lab.Lab->Windows.Form1;
  const EditSpec& edit = form.Edit;
  const bool digits = lab.Lab->Table.Identification == Identification::RecordBookDigits;
  // Narrower than the window and its margin, the window fits the screen (form1.css's phone
  // layout, the class "narrow-form1").
  const int narrowWidth = common::kForm1Width + 15;
  // The button comes first in the tab order, the field second, as on the desktop. It opens a
  // window (the lab window, or the error box), which it says: a screen reader (Orca) then
  // keeps the page in its focus mode from the start, and every key typed on the button reaches
  // the page and goes into the field, where its browse mode would take a digit or a letter for
  // a command of its own (3, a jump to a heading of level 3).
  return "<dialog id=\"Form1\" class=\"window form1\" aria-labelledby=\"Form1Caption\" data-narrow-width=\"" +
         std::to_string(narrowWidth) + "\">\n<div id=\"Form1Caption\" class=\"caption\">" +
         HtmlText(lab.Lab->Windows.Form2.Caption) + "</div>\n<div class=\"client\">\n" +
         LabelMarkup("Label1", form.Label1) + LabelMarkup("Label2", form.Label2) +
         "<button id=\"Button1\" type=\"button\" class=\"push\" aria-haspopup=\"dialog\">" + HtmlText(common::kButtonCaption) + "</button>\n" +
         "<input id=\"" + HtmlText(edit.Name) + "\" class=\"edit\" type=\"text\" autocomplete=\"off\" " +
         "spellcheck=\"false\" aria-labelledby=\"Label1 Label2\"" + (digits ? " inputmode=\"decimal\"" : "") +
         " value=\"" + HtmlText(edit.InitialText) + "\">\n</div>\n</dialog>";
}

std::string Form1PlacesStyle(const LabListing& lab) {
  const Form1Spec& form = lab.Lab->Windows.Form1;
  const EditSpec& edit = form.Edit;
  const Bounds button = {form.ButtonLeft, form.ButtonTop, common::kButtonWidth, common::kButtonHeight};
  return "/* " + lab.Lab->Table.Name + "'s identification window, from its window data. */\n" +
         "#Form1 > .client { background-color: " + CssColour(common::kFormColour) + ";" +
         FontRules(common::kDefaultFont) + " }\n" + LabelRules("Label1", form.Label1) +
         LabelRules("Label2", form.Label2) + "#Button1 { " + PlaceRules(button, true) +
         FontRules(common::kButtonFont) + " }\n#" + edit.Name + " { " + PlaceRules(edit.Bounds, true) +
         FontRules(edit.Font) + " background-color: " +
         CssColour(edit.Background.value_or(system_look::kWindow)) + "; }\n";
}

LabPage WriteLabPage(const PageSources& sources, const LabListing& lab) {
  const std::string style = "\n" + SystemLookStyleSheet() + sources.Form1Style + Form1PlacesStyle(lab);
  const std::string script = "\n" + sources.Form1Script;
  // The parser ends an inline element at the first "</script" or "</style" in it.
  if (script.find("</") != std::string::npos || style.find("</") != std::string::npos) {
    throw std::runtime_error("the identification window's script or style holds \"</\"");
  }
  LabPage page{sources.Template, {PolicyHash(script)}, {PolicyHash(style)}};
  // The page's own texts first, the hashes last: nothing inserted is read for a name again.
  ReplaceAll(page.Html, "@LAB_NAME_RU@", HtmlText(lab.NameRu));
  ReplaceAll(page.Html, "@LAB_NAME@", lab.Lab->Table.Name);
  ReplaceAll(page.Html, "@SCRIPT_HASHES@", Joined(page.ScriptHashes));
  ReplaceAll(page.Html, "@STYLE_HASHES@", Joined(page.StyleHashes));
  ReplaceAll(page.Html, "@FORM1@", Form1Markup(lab));
  ReplaceAll(page.Html, "@STYLE@", style);
  ReplaceAll(page.Html, "@SCRIPT@", script);
  return page;
}

std::string HeaderPolicy(const PageSources& sources, const std::vector<LabPage>& pages) {
  constexpr std::string_view kStart = "http-equiv=\"Content-Security-Policy\" content=\"";
  const std::size_t start = sources.Template.find(kStart);
  const std::size_t end = start == std::string::npos ? start : sources.Template.find('"', start + kStart.size());
  if (end == std::string::npos) throw std::runtime_error("the page's template holds no Content-Security-Policy");
  std::string policy = sources.Template.substr(start + kStart.size(), end - start - kStart.size());
  std::vector<std::string> scripts, styles;
  for (const LabPage& page : pages) {
    scripts.insert(scripts.end(), page.ScriptHashes.begin(), page.ScriptHashes.end());
    styles.insert(styles.end(), page.StyleHashes.begin(), page.StyleHashes.end());
  }
  for (std::vector<std::string>* hashes : {&scripts, &styles}) {
    std::sort(hashes->begin(), hashes->end());
    hashes->erase(std::unique(hashes->begin(), hashes->end()), hashes->end());
  }
  ReplaceAll(policy, "@SCRIPT_HASHES@", Joined(scripts));
  ReplaceAll(policy, "@STYLE_HASHES@", Joined(styles));
  return policy + "; frame-ancestors 'none'";
}

}  // namespace physlabs::web
