// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_command_line.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace physlabs {
namespace {

TEST(InformationText, AnswersVersionAndHelpAndIgnoresEverythingElse) {
  using Arguments = std::vector<std::string>;
  EXPECT_EQ(InformationText(Arguments{"--version"}, "plate", "1.0.0.0"), "plate 1.0.0.0\n");
  EXPECT_EQ(InformationText(Arguments{"-x", "--version"}, "plate", "1.0.0.0"), "plate 1.0.0.0\n");
  const auto help = InformationText(Arguments{"--help"}, "plate", "1.0.0.0");
  ASSERT_TRUE(help.has_value());
  EXPECT_EQ(help->rfind("plate 1.0.0.0 — виртуальная лабораторная работа", 0), 0u) << *help;
  EXPECT_NE(help->find("Запуск: physlabs-plate,"), std::string::npos) << *help;
  EXPECT_NE(help->find("--version"), std::string::npos);
  for (const Arguments& ignored : {Arguments{}, Arguments{"-version"}, Arguments{"--Help"},
                                   Arguments{"37"}, Arguments{"--versions"}}) {
    EXPECT_EQ(InformationText(ignored, "plate", "1.0.0.0"), std::nullopt);
  }
}

struct DisplayCase {
  const char* Name;
  std::vector<std::string> Arguments;
  std::map<std::string, std::string> Environment;
  const char* Unset;  // the message's Russian line after "а ", or nullptr: starts
};

TEST(MissingDisplay, NamesTheUnsetVariableOrLetsQtStart) {
  const DisplayCase cases[] = {
      {"nothing", {}, {}, "переменные окружения DISPLAY и WAYLAND_DISPLAY не заданы."},
      {"empty values", {}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
       "переменные окружения DISPLAY и WAYLAND_DISPLAY не заданы."},
      {"X11", {}, {{"DISPLAY", ":0"}}, nullptr},
      {"Wayland", {}, {{"WAYLAND_DISPLAY", "wayland-0"}}, nullptr},
      {"xcb chosen", {}, {{"QT_QPA_PLATFORM", "xcb"}}, "переменная окружения DISPLAY не задана."},
      {"xcb chosen, Wayland there", {}, {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "w"}},
       "переменная окружения DISPLAY не задана."},
      {"wayland chosen", {}, {{"QT_QPA_PLATFORM", "wayland-egl"}, {"DISPLAY", ":0"}},
       "переменная окружения WAYLAND_DISPLAY не задана."},
      {"a list, the second there", {}, {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}}, nullptr},
      {"a list, neither there", {}, {{"QT_QPA_PLATFORM", "wayland;xcb"}},
       "переменные окружения WAYLAND_DISPLAY и DISPLAY не заданы."},
      {"offscreen", {}, {{"QT_QPA_PLATFORM", "offscreen"}}, nullptr},
      {"with options", {}, {{"QT_QPA_PLATFORM", "offscreen:fontconfig"}}, nullptr},
      {"-platform over the variable", {"-platform", "offscreen"}, {{"QT_QPA_PLATFORM", "xcb"}}, nullptr},
      {"--platform xcb", {"--platform", "xcb"}, {{"QT_QPA_PLATFORM", "offscreen"}},
       "переменная окружения DISPLAY не задана."},
      {"-display", {"-display", ":1"}, {}, nullptr},
      {"-platform without a value", {"-platform"}, {}, "переменные окружения DISPLAY и WAYLAND_DISPLAY не заданы."},
  };
  for (const DisplayCase& c : cases) {
    const auto environment = [&c](const char* name) -> const char* {
      const auto found = c.Environment.find(name);
      return found == c.Environment.end() ? nullptr : found->second.c_str();
    };
    const auto message = MissingDisplay(c.Arguments, "plate", environment);
    if (c.Unset == nullptr) {
      EXPECT_EQ(message, std::nullopt) << c.Name;
      continue;
    }
    ASSERT_TRUE(message.has_value()) << c.Name;
    EXPECT_EQ(message->substr(0, message->find('\n')),
              std::string("plate: нужен графический рабочий стол, а ") + c.Unset) << c.Name;
  }
  const auto both = MissingDisplay({}, "plate", [](const char*) { return nullptr; });
  EXPECT_EQ(both->substr(both->find('\n') + 1),
            "plate: needs a graphical desktop, and DISPLAY and WAYLAND_DISPLAY are not set.\n");
}

}  // namespace
}  // namespace physlabs
