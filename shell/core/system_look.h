// SPDX-License-Identifier: GPL-3.0-or-later
// The look of the classic desktop that the lab windows were made on: the system colours of
// bevelled panels, buttons, edit boxes and the grid, and the frame around a window. The Qt
// windows draw with them and the web pages get them as style sheet properties (labpages).
#pragma once

#include "lab_windows_definition.h"

namespace physlabs::system_look {

inline constexpr Colour kButtonFace{240, 240, 240};
inline constexpr Colour kButtonShadow{160, 160, 160};
inline constexpr Colour kButtonHighlight{255, 255, 255};
inline constexpr Colour kDarkShadow{105, 105, 105};
inline constexpr Colour kWindow{255, 255, 255};
inline constexpr Colour kHighlight{0, 120, 215};
inline constexpr Colour kHighlightText{255, 255, 255};
inline constexpr Colour kGridLine{192, 192, 192};

// Window sizes in the lab data are outer sizes, frame and caption included: 4 px borders
// (a 1 px line and 3 px of the window's face), a 19 px caption.
inline constexpr int kFrameBorder = 4;
inline constexpr int kCaptionHeight = 19;

}  // namespace physlabs::system_look
