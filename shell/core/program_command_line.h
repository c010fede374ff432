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

}  // namespace physlabs
