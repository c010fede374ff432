// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_command_line.h"

#include <algorithm>
#include <vector>

namespace physlabs {
namespace {

bool Has(std::span<const std::string> arguments, const std::string& option) {
  return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
}

// The value after "-NAME" or "--NAME" (Qt takes both), or nullopt.
std::optional<std::string> QtOptionValue(std::span<const std::string> arguments,
                                         const std::string& name) {
  for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == "-" + name || arguments[i] == "--" + name) return arguments[i + 1];
  }
  return std::nullopt;
}

std::vector<std::string> PlatformNames(const std::string& list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(';', start), list.size());
    const std::string entry = list.substr(start, end - start);
    const std::string name = entry.substr(0, entry.find(':'));
    if (!name.empty()) names.push_back(name);
    start = end + 1;
  }
  return names;
}

bool Set(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::optional<std::string> InformationText(std::span<const std::string> arguments,
                                           const std::string& program, const std::string& version) {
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
  const std::string platforms =
      QtOptionValue(arguments, "platform").value_or(chosen != nullptr ? chosen : "");
  const std::vector<std::string> names = PlatformNames(platforms);

  std::vector<std::string> unset;
  const auto needs = [&unset](const std::string& variable) {
    if (std::find(unset.begin(), unset.end(), variable) == unset.end()) unset.push_back(variable);
  };
  if (names.empty()) {
    if (x11 || wayland) return std::nullopt;
    needs("DISPLAY");
    needs("WAYLAND_DISPLAY");
  }
  for (const std::string& name : names) {
    if (name == "xcb") {
      if (x11) return std::nullopt;
      needs("DISPLAY");
    } else if (name.rfind("wayland", 0) == 0) {
      if (wayland) return std::nullopt;
      needs("WAYLAND_DISPLAY");
    } else {
      return std::nullopt;
    }
  }
  const bool one = unset.size() == 1;
  const std::string russian = one ? unset[0] : unset[0] + " и " + unset[1];
  const std::string english = one ? unset[0] + " is" : unset[0] + " and " + unset[1] + " are";
  return program + ": нужен графический рабочий стол, а " +
         (one ? "переменная окружения " : "переменные окружения ") + russian +
         (one ? " не задана.\n" : " не заданы.\n") + program + ": needs a graphical desktop, and " +
         english + " not set.\n";
}

}  // namespace physlabs
