// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "application_texts.h"

namespace physlabs {
namespace {

TEST(ApplicationTitle, CutsAtTheFirstDotAndLowersAllButTheFirstLetter) {
  EXPECT_EQ(ApplicationTitle("LAB1.EXE"), "Lab1");
  EXPECT_EQ(ApplicationTitle("/usr/bin/plate"), "plate");
  EXPECT_EQ(ApplicationTitle("/opt/x.y/PhotoCell.tar.gz"), "Photocell");
  EXPECT_EQ(ApplicationTitle("ЛАБА5"), "Лаба5");
  EXPECT_EQ(ApplicationTitle("/tmp/.hidden"), "");
}

TEST(ExecutableFileName, DropsTheDirectoryOnly) {
  EXPECT_EQ(ExecutableFileName("/usr/bin/plate"), "plate");
  EXPECT_EQ(ExecutableFileName("PLATE.EXE"), "PLATE.EXE");
}

TEST(ErrorBoxText, AppendsAFullStopAfterACharacterThatSortsAfterIt) {
  EXPECT_EQ(ErrorBoxText("'abc' is not a valid floating point value"),
            "'abc' is not a valid floating point value.");
  EXPECT_EQ(ErrorBoxText("Floating point overflow"), "Floating point overflow.");
  EXPECT_EQ(ErrorBoxText("Готово"), "Готово.");
  EXPECT_EQ(ErrorBoxText("Done."), "Done.");
  EXPECT_EQ(ErrorBoxText("'abc'"), "'abc'");         // "'" sorts before "."
  EXPECT_EQ(ErrorBoxText("50%"), "50%");            // "%" sorts before "."
  EXPECT_EQ(ErrorBoxText(""), "");
}

}  // namespace
}  // namespace physlabs
