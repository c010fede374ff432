// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_command_line.h"

#include <algorithm>
#include <vector>

namespace physlabs {
namespace {

// Turns a program's arguments and environment into texts and a platform list, leaving the
// printing, the exit and the setting of variables to the caller. The functions keep no state
// between calls and reach the environment only through the function passed in. The display
// functions share two helpers: one finds the value of a Qt option, the other splits a platform
// list into bare names, which are then matched against the X11 and Wayland displays that are set.
// An empty optional means there is nothing to print or change.
bool Has(std::span<const std::string> arguments, const std::string& option) {
  return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
}

// The value after "-NAME" or "--NAME" (Qt takes both), or nullopt.
std::optional<std::string> QtOptionValue(std::span<const std::string> arguments,
                                         const std::string& name) {
  // The bound i + 1 keeps the value inside the span, so an option standing last, with nothing
  // after it, counts as absent. The first match wins.
  for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == "-" + name || arguments[i] == "--" + name) return arguments[i + 1];
  }
  return std::nullopt;
}

// Cuts the list at each ";" and each entry at its first ":", keeping order and duplicates:
// "wayland;;xcb:a=b" gives "wayland", "xcb".
std::vector<std::string> PlatformNames(const std::string& list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= list.size()) {
    // Without a further ";" find returns npos, which min turns into the list's size; start then
    // becomes size + 1 and ends the loop.
    const std::size_t end = std::min(list.find(';', start), list.size());
    const std::string entry = list.substr(start, end - start);
    const std::string name = entry.substr(0, entry.find(':'));
    if (!name.empty()) names.push_back(name);
    start = end + 1;
  }
  return names;
}

// A variable set to an empty string counts as unset.
bool Set(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::optional<std::string> InformationText(std::span<const std::string> arguments,
                                           const std::string& program, const std::string& version) {
  // Tested first, so "--version" wins when both options are given.
  if (Has(arguments, "--version")) return program + " " + version + "\n";
  if (!Has(arguments, "--help")) return std::nullopt;
  return program + " " + version + " — виртуальная лабораторная работа курса физики.\n"
         "Запуск: physlabs-" + program + ", на графическом рабочем столе.\n"
         "Введите в окне то, что оно просит, и нажмите «ВВОД»: программа покажет\n"
         "вашу таблицу измерений для отчёта.\n"
         "  --help     эта справка\n"
         "  --version  имя и версия программы\n";
}

std::optional<std::string> MissingDisplay(std::span<const std::string> arguments,
                                          const std::string& program, const Environment& environment) {
  const bool x11 = Set(environment("DISPLAY")) || QtOptionValue(arguments, "display").has_value();
  const bool wayland = Set(environment("WAYLAND_DISPLAY"));
  const char* chosen = environment("QT_QPA_PLATFORM");
  // A null pointer must not reach std::string, hence the "" for an unset variable.
  const std::string platforms =
      QtOptionValue(arguments, "platform").value_or(chosen != nullptr ? chosen : "");
  const std::vector<std::string> names = PlatformNames(platforms);

  std::vector<std::string> unset;
  // Records each variable once, so "wayland;wayland-egl" asks for WAYLAND_DISPLAY a single time
  // and `unset` holds at most two entries.
  const auto needs = [&unset](const std::string& variable) {
    if (std::find(unset.begin(), unset.end(), variable) == unset.end()) unset.push_back(variable);
  };
  if (names.empty()) {
    if (x11 || wayland) return std::nullopt;
    needs("DISPLAY");
    needs("WAYLAND_DISPLAY");
  }
  // One usable name is enough to return nullopt. The loop ends normally only when every name
  // lacked its display, or when the list was empty and both variables were recorded above.
  for (const std::string& name : names) {
    if (name == "xcb") {
      if (x11) return std::nullopt;
      needs("DISPLAY");
    } else if (name.rfind("wayland", 0) == 0) {
      if (wayland) return std::nullopt;
      needs("WAYLAND_DISPLAY");
    } else {
      // This holds even after earlier names failed: "xcb;offscreen" without a display still gives
      // nullopt.
      return std::nullopt;
    }
  }
  // Here `unset` has one or two entries, which the indexing below relies on.
  const bool one = unset.size() == 1;
  const std::string russian = one ? unset[0] : unset[0] + " и " + unset[1];
  const std::string english = one ? unset[0] + " is" : unset[0] + " and " + unset[1] + " are";
  return program + ": нужен графический рабочий стол, а " +
         (one ? "переменная окружения " : "переменные окружения ") + russian +
         (one ? " не задана.\n" : " не заданы.\n") + program + ": needs a graphical desktop, and " +
         english + " not set.\n";
}

std::optional<std::string> PlatformsWithX11Fallback(std::span<const std::string> arguments,
                                                    const Environment& environment) {
  if (QtOptionValue(arguments, "platform")) return std::nullopt;
  const char* chosen = environment("QT_QPA_PLATFORM");
  if (!Set(chosen) || !Set(environment("WAYLAND_DISPLAY"))) return std::nullopt;
  if (!Set(environment("DISPLAY")) && !QtOptionValue(arguments, "display")) return std::nullopt;
  const std::vector<std::string> names = PlatformNames(chosen);
  // all_of is true for an empty range, so a value such as ";" needs the separate emptiness test.
  const bool waylandOnly = !names.empty() && std::all_of(names.begin(), names.end(), [](const std::string& name) {
    return name.rfind("wayland", 0) == 0;
  });
  if (!waylandOnly) return std::nullopt;
  // Appends to the raw value, not the parsed names, so any ":options" survive.
  return std::string(chosen) + ";xcb";
}

std::string UnreachableDisplay(std::span<const std::string> arguments, const std::string& program,
                               const Environment& environment, bool waylandPlugin) {
  const std::optional<std::string> x11Argument = QtOptionValue(arguments, "display");
  const char* x11Variable = environment("DISPLAY");
  // The argument takes precedence over the variable, as an explicit choice of display.
  const std::optional<std::string> x11 =
      x11Argument ? x11Argument : Set(x11Variable) ? std::optional<std::string>(x11Variable) : std::nullopt;
  const char* wayland = environment("WAYLAND_DISPLAY");
  const char* chosen = environment("QT_QPA_PLATFORM");
  std::vector<std::string> names =
      PlatformNames(QtOptionValue(arguments, "platform").value_or(chosen != nullptr ? chosen : ""));
  // Also guarantees that names.front() below has an element.
  if (names.empty()) names = {"wayland", "xcb"};

  struct Display {
    std::string Russian, English;
  };
  std::vector<Display> unreachable;
  // Each kind of display is reported once however often its platforms recur, so `unreachable`
  // never exceeds two entries.
  bool waylandNamed = false, x11Named = false;
  for (const std::string& name : names) {
    if (name == "xcb" && x11 && !x11Named) {
      unreachable.push_back({"X11-дисплей «" + *x11 + "»", "the X11 display \"" + *x11 + "\""});
      x11Named = true;
    } else if (name.rfind("wayland", 0) == 0 && Set(wayland) && !waylandNamed) {
      const std::string display = wayland;
      unreachable.push_back(
          waylandPlugin ? Display{"Wayland-дисплей «" + display + "»", "the Wayland display \"" + display + "\""}
                        : Display{"Wayland-дисплей «" + display + "» (нет модуля Qt для Wayland, пакета qt6-wayland)",
                                  "the Wayland display \"" + display +
                                      "\" (Qt's Wayland plugin, the package qt6-wayland, is not installed)"});
      waylandNamed = true;
    }
  }
  if (unreachable.empty()) {  // another platform of Qt's that did not start
    // Reached when no listed name matched a display that is set; only the first name is reported.
    const std::string platform = names.front();
    return program + ": нужен графический рабочий стол, а платформа Qt «" + platform + "» не запустилась.\n" +
           program + ": needs a graphical desktop, and Qt's platform \"" + platform + "\" did not start.\n";
  }
  const bool one = unreachable.size() == 1;
  const std::string russian = one ? unreachable[0].Russian : unreachable[0].Russian + " и " + unreachable[1].Russian;
  const std::string english = one ? unreachable[0].English : unreachable[0].English + " and " + unreachable[1].English;
  return program + ": нужен графический рабочий стол, а " + russian + (one ? " недоступен.\n" : " недоступны.\n") +
         program + ": needs a graphical desktop, and " + english + " cannot be reached.\n";
}

}  // namespace physlabs
