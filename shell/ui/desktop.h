// SPDX-License-Identifier: GPL-3.0-or-later
// How the lab data's desktop notions look on this desktop: fonts, colours, window frames.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

#include "lab_windows_definition.h"
#include "system_look.h"

namespace physlabs {

// A font of the lab data in its installed substitute family (font_substitutes.h).
QFont ToQFont(const FontSpec& font);

QColor ToQColor(Colour colour);

// The system colours of bevelled panels and grids (system_look.h).
namespace system_colours {
inline const QColor kButtonFace = ToQColor(system_look::kButtonFace);
inline const QColor kButtonShadow = ToQColor(system_look::kButtonShadow);
inline const QColor kButtonHighlight = ToQColor(system_look::kButtonHighlight);
inline const QColor kDarkShadow = ToQColor(system_look::kDarkShadow);
inline const QColor kWindow = ToQColor(system_look::kWindow);
inline const QColor kHighlight = ToQColor(system_look::kHighlight);
inline const QColor kHighlightText = ToQColor(system_look::kHighlightText);
}  // namespace system_colours

// Window sizes in the lab data are outer sizes, frame and caption included; Qt sizes a window
// by its client area.
using system_look::kCaptionHeight;
using system_look::kFrameBorder;

// The client rectangle of a window whose outer bounds are `outer`.
QRect ClientRectOf(const Bounds& outer);

}  // namespace physlabs
