// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "cylinder_table.h"
#include "lab_click.h"
#include "table_rows.h"

namespace physlabs {
namespace {

using testing_support::Headers;
using testing_support::kAllHeaders;
using testing_support::Row;
using testing_support::ValuesOfRow;

// Checks the table one click of the cylinder lab gives for a text. The text yields a whole number
// K; each column then shows K plus some tenths as h and K plus some hundredths as d, above a fixed
// density. Most tests go through ClickAfterStartup, where the draws are the same each time and
// only K varies. The last test calls GenerateTable directly with chosen seeds, so that column 1
// meets each scatter digit from 0 to 8.
struct CylinderCase {
  const char* name;
  std::string text;
  Row h;
  Row d;
};

class CylinderTable : public testing::TestWithParam<CylinderCase> {};

// The scatter is the same in each case, because each click starts from the startup generator:
// tenths 4, 1, 7, 7, 4 and hundredths 2, 1, 0, 7, 4. A wrong K therefore shifts a whole row, a
// wrong draw single cells.
TEST_P(CylinderTable, GivesTheTableOfAFreshStart) {
  const CylinderCase& c = GetParam();
  const ClickOutcome click = ClickAfterStartup(cylinder::Table(), c.text, TFormatSettings::Russian());
  ASSERT_FALSE(click.Error);
  EXPECT_EQ(Headers(click.Table), kAllHeaders);
  EXPECT_EQ(ValuesOfRow(click.Table, 1), c.h);
  EXPECT_EQ(ValuesOfRow(click.Table, 2), c.d);
  EXPECT_EQ(ValuesOfRow(click.Table, 3), Row(5, "8,9"));
  EXPECT_TRUE(click.Notices.empty());
}

// Each K fits the sum of the text's signed Windows-1251 bytes, divided by 10 without remainder or
// sign. "Иванов Александр" sums to -397, so K = 39; a leading blank adds 32, giving -365 and K =
// 36.
INSTANTIATE_TEST_SUITE_P(
    Names, CylinderTable,
    testing::Values(
        CylinderCase{"Example", "Иванов Александр",  // K = 39
                     {"39,4", "39,1", "39,7", "39,7", "39,4"},
                     {"39,02", "39,01", "39", "39,07", "39,04"}},
        CylinderCase{"Empty", "",
                     {"0,4", "0,1", "0,7", "0,7", "0,4"}, {"0,02", "0,01", "0", "0,07", "0,04"}},
        CylinderCase{"OneCyrillicLetter", "я",  // sum -1, K = 0
                     {"0,4", "0,1", "0,7", "0,7", "0,4"}, {"0,02", "0,01", "0", "0,07", "0,04"}},
        CylinderCase{"LeadingBlank", " Иванов Александр",  // K = 36
                     {"36,4", "36,1", "36,7", "36,7", "36,4"},
                     {"36,02", "36,01", "36", "36,07", "36,04"}},
        CylinderCase{"Capitals", "ИВАНОВ АЛЕКСАНДР",  // K = 81
                     {"81,4", "81,1", "81,7", "81,7", "81,4"},
                     {"81,02", "81,01", "81", "81,07", "81,04"}},
        CylinderCase{"LatinSurname", "Ivanov Иван",  // K = 52
                     {"52,4", "52,1", "52,7", "52,7", "52,4"},
                     {"52,02", "52,01", "52", "52,07", "52,04"}},
        CylinderCase{"Latin", "Ivanov Aleksandr",  // K = 157
                     {"157,4", "157,1", "157,7", "157,7", "157,4"},
                     {"157,02", "157,01", "157", "157,07", "157,04"}},
        CylinderCase{"HundredZ", std::string(100, 'z'),  // K = 1220: no digit grouping
                     {"1220,4", "1220,1", "1220,7", "1220,7", "1220,4"},
                     {"1220,02", "1220,01", "1220", "1220,07", "1220,04"}},
        CylinderCase{"Markup", "<b>Иванов</b>",  // only its bytes count: sum 302, K = 30
                     {"30,4", "30,1", "30,7", "30,7", "30,4"},
                     {"30,02", "30,01", "30", "30,07", "30,04"}},
        CylinderCase{"Unrepresentable", "中文",  // two "?": sum 126, K = 12
                     {"12,4", "12,1", "12,7", "12,7", "12,4"},
                     {"12,02", "12,01", "12", "12,07", "12,04"}}),
    [](const testing::TestParamInfo<CylinderCase>& info) { return std::string(info.param.name); });

TEST(CylinderLab, KeepsTheDensityCommaUnderAnEnglishLocale) {
  const ClickOutcome click =
      ClickAfterStartup(cylinder::Table(), "Иванов Александр", TFormatSettings::English());
  EXPECT_EQ(ValuesOfRow(click.Table, 1)[0], "39.4");
  EXPECT_EQ(ValuesOfRow(click.Table, 2)[0], "39.02");
  // h and d follow the format settings and turn to a point; the density keeps its comma under
  // either locale.
  EXPECT_EQ(ValuesOfRow(click.Table, 3), Row(5, "8,9"));
}

TEST(CylinderLab, TakesTenDrawsAndNeverWritesColumnZero) {
  const ClickOutcome click = ClickAfterStartup(cylinder::Table(), "Сидоров", TFormatSettings::Russian());
  // Two draws for each of five columns: the generator must stand exactly ten steps past startup.
  TRand expected = TRand::AtStartup();
  for (int i = 0; i < 10; ++i) expected.Next();
  EXPECT_EQ(click.Rand, expected);
  EXPECT_EQ(click.Table.Cells[0][0], "");
  EXPECT_EQ(click.Table.Cells[0][1], "ДЛИНА ЦИЛИНДРА h, мм)");
  EXPECT_EQ(click.Table.Cells[0][2], "ДИАМЕТР ЦИЛИНДРА d,(мм)");
  EXPECT_EQ(click.Table.Cells[0][3], "ПЛОТНОСТЬ МАТЕРИАЛА р, г/см3 ");
}

// A generator whose first two draws give p and q (mod 9) puts K + p tenths and K + q
// hundredths into column 1: K's digits, then ",p" and ",0q" unless the digit is 0.
TEST(CylinderLab, WritesEveryScatterWithItsOwnDecimals) {
  const struct {
    std::string text;
    std::string k;
  } names[] = {{"Иванов Александр", "39"}, {std::string(100, 'z'), "1220"}, {"я", "0"}};
  const TFormatSettings format = TFormatSettings::Russian();
  struct : MathErrorSink {
    void ShowMathError(const std::string& text) override { ADD_FAILURE() << text; }
  } noNotices;
  for (int p = 0; p < 9; ++p) {
    // With q falling as p rises, nine rounds put each digit once in both places. p = 0 goes with q
    // = 8 and gives "39" and "39,08".
    const int q = 8 - p;
    std::uint32_t seed = 0;
    // The search has no upper bound and ends only at a fitting seed. Each seed gets a new
    // generator, so a first draw that fits without the second leaves nothing behind.
    for (;; ++seed) {
      TRand draws(seed);
      if (draws.Next() % 9 == p && draws.Next() % 9 == q) break;
    }
    for (const auto& name : names) {
      // Restarting from the seed for each name makes p and q the first two draws again.
      TRand rand(seed);
      TLabTable table;
      cylinder::GenerateTable(name.text, rand, table, {format, noNotices});
      EXPECT_EQ(table.Cells[1][1], "   " + name.k + (p == 0 ? "" : "," + std::to_string(p)));
      EXPECT_EQ(table.Cells[1][2], "   " + name.k + (q == 0 ? "" : ",0" + std::to_string(q)));
    }
  }
}

}  // namespace
}  // namespace physlabs
