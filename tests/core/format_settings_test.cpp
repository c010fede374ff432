// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "format_settings.h"

namespace physlabs {
namespace {

// Checks the separators that FormatSettingsFromUserLocale takes from the user's locale. Each test
// sets LC_ALL, which outranks the other locale variables, and then makes the call, so the
// machine's own settings do not matter. The fixture puts the variable back afterwards, for the
// tests that follow in the same process.
class UserLocale : public testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string, because a later setenv may invalidate the pointer. A null leaves
    // saved_ empty, which TearDown reads as "was not set".
    if (const char* all = std::getenv("LC_ALL")) saved_ = all;
  }
  void TearDown() override {
    if (saved_) setenv("LC_ALL", saved_->c_str(), 1);
    else unsetenv("LC_ALL");
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(UserLocale, GivesTheRussianDecimalComma) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "Emscripten's C library has the C locale alone; a page takes the separator "
                  "from the browser's language";
#endif
  setenv("LC_ALL", "ru_RU.UTF-8", 1);
  const TFormatSettings settings = FormatSettingsFromUserLocale();
  // The set-up generates ru_RU.UTF-8, the students' locale.
  EXPECT_EQ(settings.DecimalSeparator, ",");
  // Tested only for presence, since the grouping character depends on the installed locale data.
  EXPECT_FALSE(settings.ThousandSeparator.empty());
}

TEST_F(UserLocale, GivesThePointOfTheCLocale) {
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(FormatSettingsFromUserLocale().DecimalSeparator, ".");
}

TEST_F(UserLocale, FallsBackToThePointForALocaleThatIsNotInstalled) {
  setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
  EXPECT_EQ(FormatSettingsFromUserLocale().DecimalSeparator, ".");
}

}  // namespace
}  // namespace physlabs
