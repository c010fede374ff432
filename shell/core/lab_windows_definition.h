// SPDX-License-Identifier: GPL-3.0-or-later
// A lab's windows' part, as plain data: the texts, positions, fonts, colours, panels, picture
// and memo of both windows and the program's icon. The shell builds its windows from it; it
// holds no toolkit type, so that a tool without the toolkit can read it as well.
// Positions are pixels in the parent's client area; font heights are character heights in
// pixels. Attributes that all four programs share stand in `common` below.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace physlabs {

struct Colour {
  std::uint8_t Red = 0, Green = 0, Blue = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

// A colour written as the desktop's 0x00BBGGRR value, e.g. 8454143 (0x80FFFF) light yellow.
constexpr Colour ColourFromBgr(std::uint32_t bgr) {
  return {static_cast<std::uint8_t>(bgr & 0xFF), static_cast<std::uint8_t>((bgr >> 8) & 0xFF),
          static_cast<std::uint8_t>((bgr >> 16) & 0xFF)};
}

inline constexpr Colour clSkyBlue = ColourFromBgr(0xF0CAA6);
inline constexpr Colour clRed = ColourFromBgr(0x0000FF);
inline constexpr Colour clBlack = ColourFromBgr(0x000000);
inline constexpr Colour clWindowText = clBlack;
inline constexpr Colour clLightYellow = ColourFromBgr(8454143);

struct FontSpec {
  std::string Family;
  int PixelHeight = 11;
  bool Bold = false;
  bool Italic = false;
  physlabs::Colour Colour = clWindowText;
};

struct Bounds {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};

// Which window or panel a control of the lab window stands in.
enum class Parent { Form, Panel1, Panel2 };

struct LabelSpec {
  std::string Text;
  physlabs::Bounds Bounds;
  FontSpec Font;
  bool AutoSize = true;                // the size follows the text
  bool Transparent = false;            // the parent shows around the letters
  std::optional<Colour> Background;    // opaque labels without one take the parent's colour
  physlabs::Parent Parent = Parent::Form;
};

struct EditSpec {
  std::string Name;                    // "Edit1", or "Edit2" in viscosity
  physlabs::Bounds Bounds;
  FontSpec Font;
  std::string InitialText;
  std::optional<Colour> Background;    // the window colour when absent
  bool LeftToRight = false;            // read left to right whatever the text, else in its own direction
};

struct Form1Spec {
  LabelSpec Label1, Label2;
  EditSpec Edit;
  int ButtonLeft = 0, ButtonTop = 0;
};

enum class Bevel { None, Lowered, Raised };

// The defaults are the labs' panel: a raised and a lowered bevel 12 px wide with 12 px of flat
// border between them; a lab's data names only what differs.
struct PanelSpec {
  physlabs::Bounds Bounds;
  Bevel BevelOuter = Bevel::Raised;
  Bevel BevelInner = Bevel::Lowered;
  int BevelWidth = 12;
  int BorderWidth = 12;
  bool SingleBorder = true;
  int TabOrder = 0;
};

enum class PictureFormat { Jpeg, Bitmap };

struct PictureSpec {
  std::span<const unsigned char> Bytes;
  PictureFormat Format = PictureFormat::Jpeg;
  physlabs::Bounds Bounds;
  bool Stretch = false;                // scaled to the control, or drawn at its own size
  physlabs::Parent Parent = Parent::Form;
  // What a screen reader says of the picture, on the desktop and on the web page alike: a
  // short name, and a description of what it shows with the letters drawn in it.
  std::string Name;
  std::string Description;
  // The instruction's lines where it is drawn into the picture (cylinder), as drawn, empty
  // lines included: the pages' phone layout, where the picture is too small to read, shows
  // them as text too.
  std::vector<std::string> InstructionLines;
};

// The instruction memo, always in Panel2: editable, and nothing reads it back.
struct MemoSpec {
  physlabs::Bounds Bounds;
  FontSpec Font;
  Colour Background = clLightYellow;
  std::vector<std::string> Lines;
  bool WordWrap = true;
};

struct GridSpec {
  physlabs::Bounds Bounds;
  FontSpec Font;
  int TabOrder = 0;
};

struct Form2Spec {
  std::string Caption;
  Bounds Restored;                     // outer bounds when the student restores the window
  LabelSpec Title;
  PictureSpec Picture;
  std::optional<PanelSpec> Panel1, Panel2;
  std::optional<MemoSpec> Memo;
  GridSpec Grid;
  int HorizontalScroll = 0;            // opening scroll position, where the content is wider
};

struct LabWindowsDefinition {
  Form1Spec Form1;
  Form2Spec Form2;
  std::span<const unsigned char> Icon;  // the application and window icon, a PNG image
};

// What all four programs share.
namespace common {
inline constexpr int kForm1Width = 534, kForm1Height = 277;  // outer size
inline constexpr Colour kFormColour = clSkyBlue;
inline const FontSpec kDefaultFont{.Family = "MS Sans Serif", .PixelHeight = 11};
inline const FontSpec kButtonFont{.Family = "MS Sans Serif", .PixelHeight = 11, .Bold = true};
inline constexpr const char* kButtonCaption = "ВВОД";
inline constexpr int kButtonWidth = 105, kButtonHeight = 33;
inline constexpr int kMeasurementColumnWidth = 55;
inline constexpr int kRowHeight = 35;
// The table's copy command (the grid's menu, the page's button) and what a screen reader is
// told after a copy.
inline constexpr const char* kCopyTable = "Копировать таблицу";
inline constexpr const char* kTableCopied = "Таблица скопирована";
}  // namespace common

}  // namespace physlabs
