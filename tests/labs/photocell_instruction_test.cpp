// SPDX-License-Identifier: GPL-3.0-or-later
// The instruction memo of the photocell lab window, line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "latin_letters.h"
#include "photocell_lab.h"

namespace physlabs {
namespace {

using testing_support::LatinLettersOf;

TEST(PhotocellLab, InstructionHasItsTwentyThreeLinesWithTheirBlanksAndLatinLetters) {
  const std::vector<std::string>& lines = photocell::Lab().Windows.Form2.Memo->Lines;
  ASSERT_EQ(lines.size(), 23u);
  auto leading = [](const std::string& s) { return s.find_first_not_of(' '); };
  auto trailing = [](const std::string& s) { return s.size() - 1 - s.find_last_not_of(' '); };
  EXPECT_EQ(leading(lines[0]), 13u);
  EXPECT_EQ(trailing(lines[0]), 1u);
  EXPECT_EQ(leading(lines[1]), 35u);
  EXPECT_EQ(lines[1].substr(35), "работы");
  EXPECT_EQ(lines[4], "   Программа генерирует числовые значения ");
  EXPECT_EQ(lines[7], "осветителя до фотоэлемента l(см), значение");
  EXPECT_EQ(lines[19], "\"Описание к выполнению лабораторной ");
  EXPECT_EQ(lines[20], "работы\". ");
  for (const std::size_t empty : {2, 3, 16, 21, 22}) EXPECT_EQ(lines[empty], "") << empty + 1;
  // Lines ending in one blank: 1, 5, 6, 7, 9, 12..15, 18..21; no other ends in one.
  const std::vector<std::size_t> withTrailingBlank{0, 4, 5, 6, 8, 11, 12, 13, 14, 17, 18, 19, 20};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool blank = std::find(withTrailingBlank.begin(), withTrailingBlank.end(), i) !=
                       withTrailingBlank.end();
    if (blank) {
      EXPECT_EQ(trailing(lines[i]), 1u) << "line " << i + 1;
    } else if (!lines[i].empty()) {
      EXPECT_NE(lines[i].back(), ' ') << "line " << i + 1;
    }
  }
  // U(B) in line 7, l(см) in line 8, I(мкА) in line 9, I = f (Ф) in line 12; no other.
  std::vector<std::string> latin(lines.size());
  latin[6] = "UB";
  latin[7] = "l";
  latin[8] = "I";
  latin[11] = "If";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(LatinLettersOf(lines[i]), latin[i]) << "line " << i + 1;
  }
}

}  // namespace
}  // namespace physlabs
