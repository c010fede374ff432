// SPDX-License-Identifier: GPL-3.0-or-later
// What a lab program does with its command line and environment before it opens a window:
// the two information options, and the refusal to start without a graphical display.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

namespace physlabs {

// "--version" or "--help" anywhere among the arguments (not the program's name): the text to
// print on standard output before exiting with 0 (the help names the installed command,
// physlabs-<program>). Any other argument is ignored: nullopt.
//   {"--version"} -> "cylinder 1.0.0.0\n"
std::optional<std::string> InformationText(std::span<const std::string> arguments,
                                           const std::string& program, const std::string& version);

// Reads an environment variable: its value, or nullptr when it is not set.
using Environment = std::function<const char*(const char*)>;

// Why Qt cannot open a window here: the text for standard error (the program then exits
// with 1), or nullopt when a display is there or the chosen platform needs none. The
// platform is the one of "-platform NAME", else of QT_QPA_PLATFORM (a list "a;b" tries each;
// ":options" are cut off); unset, it is the desktop's own (X11 or Wayland). X11 ("xcb")
// needs DISPLAY or "-display NAME", Wayland WAYLAND_DISPLAY; any other platform (offscreen,
// eglfs, vnc, ...) is left to Qt.
std::optional<std::string> MissingDisplay(std::span<const std::string> arguments,
                                          const std::string& program, const Environment& environment);

// The platform list to put into QT_QPA_PLATFORM before Qt starts, or nullopt to leave it: a
// list of Wayland platforms only, chosen by the variable while WAYLAND_DISPLAY and an X11
// display are both set, gets "xcb" after it, so that where the Wayland plugin is missing or
// the compositor cannot be reached the program opens on X11 (Xwayland) instead of
// aborting. "wayland" -> "wayland;xcb". A "-platform" argument is the student's own: nullopt.
std::optional<std::string> PlatformsWithX11Fallback(std::span<const std::string> arguments,
                                                    const Environment& environment);

// Why Qt could not open a window although MissingDisplay found a display set: the text for
// standard error (the program then exits with 1), naming each display that the chosen
// platforms (unset: Wayland, then X11) could not reach, in Russian, then in English.
// `waylandPlugin` says whether Qt's Wayland plugin is installed; without it the Wayland
// display is named with the package that brings it.
//   DISPLAY=:158 -> "plate: нужен графический рабочий стол, а X11-дисплей «:158» недоступен.\n
//                    plate: needs a graphical desktop, and the X11 display ":158" cannot be
//                    reached.\n"
std::string UnreachableDisplay(std::span<const std::string> arguments, const std::string& program,
                               const Environment& environment, bool waylandPlugin);

}  // namespace physlabs
