// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_data.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "font_substitutes.h"
#include "instruction_title.h"
#include "json_text.h"
#include "lab_table.h"
#include "system_look.h"

namespace physlabs::web {

// Turns lab definitions into two pieces of text for the web pages: a script holding one large
// object literal, and a style sheet of custom properties. The small helpers each render one value
// or struct as a JSON fragment, and the form-level functions concatenate those fragments by hand,
// so every brace and comma lives in the string literals. WindowDataScript joins the shared
// attributes to one entry per lab, while SystemLookStyleSheet works independently from constants.
// The functions keep no state between calls.
std::string CssColour(Colour colour) {
  // Eight characters hold "#", six hex digits and the terminating null, which is enough while each
  // component is 0 to 255. The zero padding keeps two digits per component: 0, 128, 255 gives
  // "#0080ff".
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.Red, colour.Green, colour.Blue);
  return text;
}

// Matches on the substitute's family, not on the family the font asks for. The two returned names
// must equal the font names the site's style sheet declares, or the browser falls back to another
// font.
std::string WebFamily(const FontSpec& font) {
  const std::string substitute = SubstituteFor(font.Family).Family;
  if (substitute == "Liberation Sans") return "Lab Sans";
  if (substitute == "Liberation Sans Narrow") return "Lab Sans Narrow";
  return substitute;
}

namespace {

std::string Number(int value) { return std::to_string(value); }
std::string Boolean(bool value) { return value ? "true" : "false"; }

std::string ColourText(Colour colour) { return JsonString(CssColour(colour)); }

// An absent colour becomes the bare word null, not a quoted string, so a script can test for it
// directly.
std::string OptionalColour(const std::optional<Colour>& colour) {
  return colour ? ColourText(*colour) : "null";
}

std::string BoundsText(const Bounds& bounds) {
  return "{\"left\": " + Number(bounds.Left) + ", \"top\": " + Number(bounds.Top) +
         ", \"width\": " + Number(bounds.Width) + ", \"height\": " + Number(bounds.Height) + "}";
}

// Writes the requested family, its substitute and the web name side by side. With the substitute
// "Liberation Sans", "webFamily" is "Lab Sans" while "substitute" keeps the original name.
std::string FontText(const FontSpec& font) {
  const FontSubstitute substitute = SubstituteFor(font.Family);
  return "{\"family\": " + JsonString(font.Family) + ", \"substitute\": " +
         JsonString(substitute.Family) + ", \"webFamily\": " + JsonString(WebFamily(font)) +
         ", \"heaviest\": " + Boolean(substitute.Heaviest) +
         ", \"pixelHeight\": " + Number(font.PixelHeight) + ", \"bold\": " + Boolean(font.Bold) +
         ", \"italic\": " + Boolean(font.Italic) + ", \"colour\": " + ColourText(font.Colour) + "}";
}

std::string ParentText(Parent parent) {
  // There is no default label, so a compiler can warn when a new enumerator lacks a case. A value
  // that matches no case reaches the null after the switch.
  switch (parent) {
    case Parent::Form: return JsonString("form");
    case Parent::Panel1: return JsonString("panel1");
    case Parent::Panel2: return JsonString("panel2");
  }
  return "null";
}

std::string LabelText(const LabelSpec& label) {
  return "{\"text\": " + JsonString(label.Text) + ", \"bounds\": " + BoundsText(label.Bounds) +
         ", \"font\": " + FontText(label.Font) + ", \"autoSize\": " + Boolean(label.AutoSize) +
         ", \"transparent\": " + Boolean(label.Transparent) +
         ", \"background\": " + OptionalColour(label.Background) +
         ", \"parent\": " + ParentText(label.Parent) + "}";
}

std::string BevelText(Bevel bevel) {
  switch (bevel) {
    case Bevel::None: return JsonString("none");
    case Bevel::Lowered: return JsonString("lowered");
    case Bevel::Raised: return JsonString("raised");
  }
  return "null";
}

// A missing panel still yields a value, so the "panel1" and "panel2" keys are present for every
// lab.
std::string PanelText(const std::optional<PanelSpec>& panel) {
  if (!panel) return "null";
  return "{\"bounds\": " + BoundsText(panel->Bounds) + ", \"bevelOuter\": " +
         BevelText(panel->BevelOuter) + ", \"bevelInner\": " + BevelText(panel->BevelInner) +
         ", \"bevelWidth\": " + Number(panel->BevelWidth) + ", \"borderWidth\": " +
         Number(panel->BorderWidth) + ", \"singleBorder\": " + Boolean(panel->SingleBorder) +
         ", \"tabOrder\": " + Number(panel->TabOrder) + "}";
}

std::string LinesText(const std::vector<std::string>& lines) {
  std::string out;
  // The separator depends on out being empty only before the first line. That holds even for a
  // blank line, because JsonString supplies the quotes. Lines a and b give ["a", "b"], and no
  // lines give [].
  for (const std::string& line : lines) out += (out.empty() ? "" : ", ") + JsonString(line);
  return "[" + out + "]";
}

std::string MemoText(const std::optional<MemoSpec>& memo) {
  if (!memo) return "null";
  // Its name as the desktop's memo has it, for a screen reader.
  return "{\"bounds\": " + BoundsText(memo->Bounds) + ", \"name\": " + JsonString(InstructionTitle(memo->Lines)) +
         ", \"font\": " + FontText(memo->Font) + ", \"background\": " + ColourText(memo->Background) +
         ", \"lines\": " + LinesText(memo->Lines) + ", \"wordWrap\": " + Boolean(memo->WordWrap) + "}";
}

// The line breaks and indentation inside the literals only make the generated script readable;
// JSON ignores them between tokens.
std::string Form1Text(const Form1Spec& form) {
  const EditSpec& edit = form.Edit;
  return "{\"label1\": " + LabelText(form.Label1) + ",\n    \"label2\": " + LabelText(form.Label2) +
         ",\n    \"edit\": {\"name\": " + JsonString(edit.Name) + ", \"bounds\": " +
         BoundsText(edit.Bounds) + ", \"font\": " + FontText(edit.Font) +
         ", \"initialText\": " + JsonString(edit.InitialText) +
         ", \"background\": " + OptionalColour(edit.Background) + "},\n    \"buttonLeft\": " +
         Number(form.ButtonLeft) + ", \"buttonTop\": " + Number(form.ButtonTop) + "}";
}

// The extent of the lab window's content, the area that scrolls where the window is smaller:
// what the panels, the grid and the picture and title placed on the form itself cover.
Bounds ContentExtent(const Form2Spec& form) {
  Bounds extent;
  // Keeps the furthest right and bottom edges, measured from the form's origin. A rectangle with
  // Left 10 and Width 200 raises the width to 210; a later one with Left 150 and Width 40 reaches
  // only 190 and leaves it unchanged.
  const auto cover = [&extent](const Bounds& bounds) {
    extent.Width = std::max(extent.Width, bounds.Left + bounds.Width);
    extent.Height = std::max(extent.Height, bounds.Top + bounds.Height);
  };
  // Iterates over pointers so that the optionals are not copied into the list. The first
  // dereference gives the optional, whose test skips a panel the lab does not have.
  for (const std::optional<PanelSpec>* panel : {&form.Panel1, &form.Panel2}) {
    if (*panel) cover((*panel)->Bounds);
  }
  cover(form.Grid.Bounds);
  // A picture or title that sits in a panel is left out here, as only the panel's own rectangle
  // counts for it.
  if (form.Picture.Parent == Parent::Form) cover(form.Picture.Bounds);
  if (form.Title.Parent == Parent::Form) cover(form.Title.Bounds);
  return extent;
}

// The first column's width is a separate parameter because it belongs to the lab's table
// definition, not to its window definition. Only the width and height of the computed extent are
// written.
std::string Form2Text(const Form2Spec& form, int firstColumnWidth) {
  const PictureSpec& picture = form.Picture;
  const GridSpec& grid = form.Grid;
  const Bounds extent = ContentExtent(form);
  return "{\"caption\": " + JsonString(form.Caption) + ", \"restored\": " +
         BoundsText(form.Restored) + ",\n    \"title\": " + LabelText(form.Title) +
         ",\n    \"picture\": {\"bounds\": " + BoundsText(picture.Bounds) +
         ", \"stretch\": " + Boolean(picture.Stretch) + ", \"parent\": " + ParentText(picture.Parent) +
         ",\n      \"name\": " + JsonString(picture.Name) + ", \"description\": " +
         JsonString(picture.Description) + ", \"instructionLines\": " + LinesText(picture.InstructionLines) +
         "},\n    \"panel1\": " + PanelText(form.Panel1) + ",\n    \"panel2\": " +
         PanelText(form.Panel2) + ",\n    \"memo\": " + MemoText(form.Memo) +
         ",\n    \"grid\": {\"bounds\": " + BoundsText(grid.Bounds) + ", \"font\": " +
         FontText(grid.Font) + ", \"firstColumnWidth\": " + Number(firstColumnWidth) +
         ", \"tabOrder\": " + Number(grid.TabOrder) + "},\n    \"horizontalScroll\": " +
         Number(form.HorizontalScroll) + ", \"extent\": {\"width\": " + Number(extent.Width) +
         ", \"height\": " + Number(extent.Height) + "}}";
}

// The button face and window colours also appear in the style sheet. Both outputs read the same
// constants, so they agree.
std::string CommonText() {
  using namespace common;
  return "{\"form1Width\": " + Number(kForm1Width) + ", \"form1Height\": " + Number(kForm1Height) +
         ", \"formColour\": " + ColourText(kFormColour) + ",\n  \"defaultFont\": " +
         FontText(kDefaultFont) + ",\n  \"buttonFont\": " + FontText(kButtonFont) +
         ",\n  \"buttonCaption\": " + JsonString(kButtonCaption) + ", \"buttonWidth\": " +
         Number(kButtonWidth) + ", \"buttonHeight\": " + Number(kButtonHeight) +
         ", \"measurementColumnWidth\": " + Number(kMeasurementColumnWidth) +
         ", \"rowHeight\": " + Number(kRowHeight) + ",\n  \"gridColumns\": " +
         Number(TLabTable::kColumns) + ", \"gridRows\": " + Number(TLabTable::kRows) +
         ", \"buttonFace\": " + ColourText(system_look::kButtonFace) +
         ", \"window\": " + ColourText(system_look::kWindow) +
         ",\n  \"copyTable\": " + JsonString(kCopyTable) + ", \"tableCopied\": " + JsonString(kTableCopied) + "}";
}

std::string IdentificationText(Identification identification) {
  // Any value other than RecordBookDigits is written as "surnameAndName", so a new enumerator
  // would need its own branch here.
  return JsonString(identification == Identification::RecordBookDigits ? "recordBookDigits"
                                                                       : "surnameAndName");
}

// CSS needs a unit on a nonzero length, so sizes pass through here while colours do not.
std::string Pixels(int value) { return Number(value) + "px"; }

}  // namespace

std::string SystemLookStyleSheet() {
  using namespace system_look;
  // The values are held as std::string because they are built on the spot, and the array must own
  // them until the loop has run. Names are listed without their leading dashes.
  const std::pair<const char*, std::string> properties[] = {
      {"button-face", CssColour(kButtonFace)},
      {"button-shadow", CssColour(kButtonShadow)},
      {"button-highlight", CssColour(kButtonHighlight)},
      {"dark-shadow", CssColour(kDarkShadow)},
      {"window", CssColour(kWindow)},
      {"highlight", CssColour(kHighlight)},
      {"highlight-text", CssColour(kHighlightText)},
      {"grid-line", CssColour(kGridLine)},
      {"form-colour", CssColour(common::kFormColour)},
      {"frame-border", Pixels(kFrameBorder)},
      {"caption-height", Pixels(kCaptionHeight)},
      {"form1-width", Pixels(common::kForm1Width)},
      {"form1-height", Pixels(common::kForm1Height)},
  };
  std::string out =
      "/* SPDX-License-Identifier: GPL-3.0-or-later */\n"
      "/* Made by the build from the lab data's desktop look; not to be edited. */\n"
      ":root {\n";
  // Wrapping name in std::string makes the concatenation legal, since two character pointers
  // cannot be added. A frame-border of 3 would come out as "--frame-border: 3px;".
  for (const auto& [name, value] : properties) out += "  --" + std::string(name) + ": " + value + ";\n";
  return out + "}\n";
}

std::string WindowDataScript(std::span<const LabListing> labs) {
  // self names the global object both in a page and in a service worker, where window does not
  // exist, so one script serves both.
  std::string out =
      "// SPDX-License-Identifier: GPL-3.0-or-later\n"
      "// Made by the build from the labs' window data; not to be edited.\n"
      "self.PHYSLABS = {\"common\": " + CommonText() + ",\n\"labs\": [";
  for (std::size_t i = 0; i < labs.size(); ++i) {
    // Lab is dereferenced without a test, so each listing must point to a definition that outlives
    // this call.
    const LabTableDefinition& table = labs[i].Lab->Table;
    const LabWindowsDefinition& windows = labs[i].Lab->Windows;
    // The comma goes before each entry except the first, which leaves no trailing comma. An empty
    // span produces an empty array.
    out += i > 0 ? ",\n" : "\n";
    out += "  {\"name\": " + JsonString(table.Name) + ", \"nameRu\": " + JsonString(labs[i].NameRu) +
           ", \"commentRu\": " + JsonString(labs[i].CommentRu) +
           ", \"identification\": " + IdentificationText(table.Identification) +
           ",\n  \"form1\": " + Form1Text(windows.Form1) +
           ",\n  \"form2\": " + Form2Text(windows.Form2, table.FirstColumnWidth) + "}";
  }
  return out + "\n]};\n";
}

}  // namespace physlabs::web
