// SPDX-License-Identifier: GPL-3.0-or-later
// How the lab data's desktop notions look on this desktop: fonts, colours, window frames.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

#include "lab_windows_definition.h"

namespace physlabs {

// A font of the lab data in its installed substitute family (font_substitutes.h).
QFont ToQFont(const FontSpec& font);

QColor ToQColor(Colour colour);

// The system colours of bevelled panels and grids.
namespace system_colours {
inline const QColor kButtonFace{240, 240, 240};
inline const QColor kButtonShadow{160, 160, 160};
inline const QColor kButtonHighlight{255, 255, 255};
inline const QColor kDarkShadow{105, 105, 105};
inline const QColor kWindow{255, 255, 255};
inline const QColor kHighlight{0, 120, 215};
inline const QColor kHighlightText{255, 255, 255};
}  // namespace system_colours

// Window sizes in the lab data are outer sizes, frame and caption included; Qt sizes a window
// by its client area. The frame of a classic desktop window: 4 px borders, a 19 px caption.
inline constexpr int kFrameBorder = 4;
inline constexpr int kCaptionHeight = 19;

// The client rectangle of a window whose outer bounds are `outer`.
QRect ClientRectOf(const Bounds& outer);

}  // namespace physlabs
