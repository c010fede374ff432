// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_command_line.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

namespace physlabs {
namespace {

// Checks what the program answers from its arguments and environment: the version and help texts,
// the messages about a display that is unset or unreachable, and the platform list that adds X11
// to Wayland. The environment comes in as a lookup function, so the cases use maps and leave the
// process's own variables alone. The display messages hold a Russian line and then an English one;
// the tables compare the Russian line, and a check after the loop the English.
TEST(InformationText, AnswersVersionAndHelpAndIgnoresEverythingElse) {
  using Arguments = std::vector<std::string>;
  EXPECT_EQ(InformationText(Arguments{"--version"}, "plate", "1.0.0.0"), "plate 1.0.0.0\n");
  // An unknown argument in front does not hide the option.
  EXPECT_EQ(InformationText(Arguments{"-x", "--version"}, "plate", "1.0.0.0"), "plate 1.0.0.0\n");
  const auto help = InformationText(Arguments{"--help"}, "plate", "1.0.0.0");
  ASSERT_TRUE(help.has_value());
  // A result of 0 means the help begins with this text; a match further on would not count.
  EXPECT_EQ(help->rfind("plate 1.0.0.0 — виртуальная лабораторная работа", 0), 0u) << *help;
  EXPECT_NE(help->find("Запуск: physlabs-plate,"), std::string::npos) << *help;
  EXPECT_NE(help->find("--version"), std::string::npos);
  // Options match whole and by case: one dash, a capital or an extra letter gives nullopt, as does
  // an empty list.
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

// A platform starting with "wayland" needs WAYLAND_DISPLAY and xcb needs DISPLAY; offscreen needs
// neither. One usable entry of a list is enough. An empty variable counts as unset, -display
// stands in for DISPLAY, and -platform wins over QT_QPA_PLATFORM unless its value is absent. The
// message names the variables in the order of the list, so "wayland;xcb" puts WAYLAND_DISPLAY
// first.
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
    // Answers as getenv does: null for an absent name, but an empty string for one set to nothing,
    // which the "empty values" case depends on.
    const auto environment = [&c](const char* name) -> const char* {
      const auto found = c.Environment.find(name);
      return found == c.Environment.end() ? nullptr : found->second.c_str();
    };
    const auto message = MissingDisplay(c.Arguments, "plate", environment);
    if (c.Unset == nullptr) {
      EXPECT_EQ(message, std::nullopt) << c.Name;
      continue;
    }
    // Stops the test here, since the next check dereferences the message.
    ASSERT_TRUE(message.has_value()) << c.Name;
    EXPECT_EQ(message->substr(0, message->find('\n')),
              std::string("plate: нужен графический рабочий стол, а ") + c.Unset) << c.Name;
  }
  // With no variable set at all, the part after the first line feed is the English line.
  const auto both = MissingDisplay({}, "plate", [](const char*) { return nullptr; });
  EXPECT_EQ(both->substr(both->find('\n') + 1),
            "plate: needs a graphical desktop, and DISPLAY and WAYLAND_DISPLAY are not set.\n");
}

// The returned function holds a reference to the map and returns pointers into it, so the map must
// outlive every use of the function.
Environment EnvironmentOf(const std::map<std::string, std::string>& variables) {
  return [&variables](const char* name) -> const char* {
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  };
}

// X11 is added only if QT_QPA_PLATFORM chose Wayland, both displays are set, the list lacks xcb
// and no -platform is given. The chosen entry keeps its options: "wayland-egl:x" becomes
// "wayland-egl:x;xcb". In the other cases nullopt says there is no list to change.
TEST(PlatformsWithX11Fallback, AddsX11AfterAChosenWaylandWhereBothDisplaysAreSet) {
  const struct {
    const char* Name;
    std::vector<std::string> Arguments;
    std::map<std::string, std::string> Environment;
    std::optional<std::string> Platforms;
  } cases[] = {
      {"wayland with Xwayland", {}, {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
       "wayland;xcb"},
      {"wayland-egl with options", {}, {{"QT_QPA_PLATFORM", "wayland-egl:x"}, {"WAYLAND_DISPLAY", "w"}, {"DISPLAY", ":0"}},
       "wayland-egl:x;xcb"},
      {"no X11 display", {}, {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "w"}}, std::nullopt},
      {"no Wayland display", {}, {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}}, std::nullopt},
      {"xcb in the list already", {}, {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"WAYLAND_DISPLAY", "w"}, {"DISPLAY", ":0"}},
       std::nullopt},
      {"Qt's own choice", {}, {{"WAYLAND_DISPLAY", "w"}, {"DISPLAY", ":0"}}, std::nullopt},
      {"-platform", {"-platform", "wayland"}, {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "w"}, {"DISPLAY", ":0"}},
       std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlatformsWithX11Fallback(c.Arguments, EnvironmentOf(c.Environment)), c.Platforms) << c.Name;
  }
}

// Only displays of the chosen platforms are named, each with its value: with xcb chosen, a set
// WAYLAND_DISPLAY goes unmentioned. Without a choice both are named, Wayland first, the reverse of
// the order in MissingDisplay. A platform that uses neither display is named itself, as eglfs is.
TEST(UnreachableDisplay, NamesEachDisplayThatCouldNotBeReached) {
  const struct {
    const char* Name;
    std::vector<std::string> Arguments;
    std::map<std::string, std::string> Environment;
    // False adds the absent Qt plugin in brackets as the reason, after the Wayland display's name.
    bool WaylandPlugin;
    const char* Russian;  // the first line after "plate: нужен графический рабочий стол, а "
  } cases[] = {
      {"nothing at :158", {}, {{"DISPLAY", ":158"}}, true, "X11-дисплей «:158» недоступен."},
      {"no such host", {}, {{"DISPLAY", "nohost:0"}}, true, "X11-дисплей «nohost:0» недоступен."},
      {"-display over DISPLAY", {"-display", ":9"}, {{"DISPLAY", ":158"}}, true, "X11-дисплей «:9» недоступен."},
      {"both, Qt's own order", {}, {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-1"}}, true,
       "Wayland-дисплей «wayland-1» и X11-дисплей «:1» недоступны."},
      {"Wayland without the plugin", {}, {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}}, false,
       "Wayland-дисплей «wayland-0» (нет модуля Qt для Wayland, пакета qt6-wayland) недоступен."},
      {"xcb chosen, Wayland not tried", {}, {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":2"}, {"WAYLAND_DISPLAY", "w"}},
       true, "X11-дисплей «:2» недоступен."},
      {"another platform", {}, {{"QT_QPA_PLATFORM", "eglfs"}}, true, "платформа Qt «eglfs» не запустилась."},
  };
  for (const auto& c : cases) {
    const std::string text = UnreachableDisplay(c.Arguments, "plate", EnvironmentOf(c.Environment), c.WaylandPlugin);
    EXPECT_EQ(text.substr(0, text.find('\n')), std::string("plate: нужен графический рабочий стол, а ") + c.Russian)
        << c.Name;
  }
  // A named map, because the function made from it refers back to it.
  const std::map<std::string, std::string> both{{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-1"}};
  // Without the plugin, only the Wayland display gets the reason; the X11 display is still listed
  // beside it.
  const std::string text = UnreachableDisplay({}, "plate", EnvironmentOf(both), false);
  EXPECT_EQ(text.substr(text.find('\n') + 1),
            "plate: needs a graphical desktop, and the Wayland display \"wayland-1\" (Qt's Wayland plugin, the "
            "package qt6-wayland, is not installed) and the X11 display \":1\" cannot be reached.\n");
}

}  // namespace
}  // namespace physlabs
