// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "lab_click.h"
#include "table_rows.h"
#include "variant_from_name.h"
#include "viscosity_table.h"

namespace physlabs {
namespace {

using testing_support::Headers;
using testing_support::kAllHeaders;
using testing_support::Row;
using testing_support::ValuesOfRow;

// The diameters do not depend on the text: the draws of a first click give a = 4, 5, 5, 3, 4.
const Row kFirstClickDiameters{"1,54", "1,55", "1,55", "1,53", "1,54"};

// Forty a's and 39 a's and an M: byte sums 3880 and 3860.
const std::string kFortyA(40, 'a');
const std::string kK386 = std::string(39, 'a') + "M";

struct ViscosityCase {
  const char* name;
  std::string text;
  int k;
  Row t;
};

class ViscosityTable : public testing::TestWithParam<ViscosityCase> {};

TEST_P(ViscosityTable, GivesTheTableOfAFreshStart) {
  const ViscosityCase& c = GetParam();
  ASSERT_EQ(VariantFromName(c.text), c.k);
  const ClickOutcome click = ClickAfterStartup(viscosity::Table(), c.text, TFormatSettings::Russian());
  ASSERT_FALSE(click.Error);
  EXPECT_EQ(Headers(click.Table), kAllHeaders);
  EXPECT_EQ(ValuesOfRow(click.Table, 1), kFirstClickDiameters);
  EXPECT_EQ(ValuesOfRow(click.Table, 2), Row(5, std::to_string(c.k)));
  EXPECT_EQ(ValuesOfRow(click.Table, 3), c.t);
  EXPECT_TRUE(click.Notices.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Names, ViscosityTable,
    testing::Values(
        // t of columns 1 and 4 before conversion: 101.154 and 102.531.
        ViscosityCase{"Example", "Иванов Александр", 39,
                      {"101,00", "99,80", "99,80", "103,00", "101,00"}},
        ViscosityCase{"Empty", "", 0, {"0,02", "0,01", "0,00", "0,07", "0,04"}},
        ViscosityCase{"OneCyrillicLetter", "я", 0, {"0,02", "0,01", "0,00", "0,07", "0,04"}},
        ViscosityCase{"Latin", "Ivanov Aleksandr", 157,
                      {"407,00", "402,00", "402,00", "413,00", "407,00"}},
        // 1006.18 and 1019.42 have four integer digits: exponent form beside the fixed form.
        ViscosityCase{"FortyA", kFortyA, 388, {"1,01E3", "993,00", "993,00", "1,02E3", "1,01E3"}},
        // 1000.99 and 1001.01 cut to three digits leave the single digit 1.
        ViscosityCase{"K386", kK386, 386, {"1E3", "988,00", "988,00", "1,01E3", "1E3"}},
        // Byte sum 3865: 386.5 truncates, and the same K gives the same table.
        ViscosityCase{"K386Truncated", std::string(39, 'a') + "R", 386,
                      {"1E3", "988,00", "988,00", "1,01E3", "1E3"}}),
    [](const testing::TestParamInfo<ViscosityCase>& info) { return std::string(info.param.name); });

TEST(ViscosityLab, FollowsTheLocaleInEveryNumber) {
  const ClickOutcome example =
      ClickAfterStartup(viscosity::Table(), "Иванов Александр", TFormatSettings::English());
  EXPECT_EQ(ValuesOfRow(example.Table, 1), (Row{"1.54", "1.55", "1.55", "1.53", "1.54"}));
  EXPECT_EQ(ValuesOfRow(example.Table, 3), (Row{"101.00", "99.80", "99.80", "103.00", "101.00"}));
  const ClickOutcome large = ClickAfterStartup(viscosity::Table(), kFortyA, TFormatSettings::English());
  EXPECT_EQ(ValuesOfRow(large.Table, 3), (Row{"1.01E3", "993.00", "993.00", "1.02E3", "1.01E3"}));
}

TEST(ViscosityLab, TakesTenDrawsAndNeverWritesColumnZero) {
  const ClickOutcome click = ClickAfterStartup(viscosity::Table(), "Сидоров", TFormatSettings::Russian());
  TRand expected = TRand::AtStartup();
  for (int i = 0; i < 10; ++i) expected.Next();
  EXPECT_EQ(click.Rand, expected);
  EXPECT_EQ(click.Table.Cells[0][0], "");
  EXPECT_EQ(click.Table.Cells[0][1], "ДИАМЕТР ШАРИКА D, (мм)");
  EXPECT_EQ(click.Table.Cells[0][2], "РАССТОЯНИЕ МЕЖДУ МЕТКАМИ L,(cм)");
  EXPECT_EQ(click.Table.Cells[0][3], "ВРЕМЯ ДВИЖЕНИЯ ШАРИКА t,(c) ");
}

// The letters of a label's Windows-1251 form that are Latin (below 128); every other letter
// must be Cyrillic.
std::string LatinLetters(const std::string& label) {
  std::string latin;
  for (const char byte : ToWindows1251(label)) {
    const auto code = static_cast<unsigned char>(byte);
    if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z')) {
      latin += byte;
    } else if (code >= 128) {
      EXPECT_GE(code, 0xC0) << "not a Cyrillic letter in '" << label << "'";
    }
  }
  return latin;
}

TEST(ViscosityLab, MixesLatinLettersIntoTheRowLabelsWhereTheyStand) {
  const auto& labels = viscosity::Table().RowLabels;
  EXPECT_EQ(LatinLetters(labels[0]), "D");
  EXPECT_EQ(LatinLetters(labels[1]), "Lc");
  EXPECT_EQ(LatinLetters(labels[2]), "tc");
  // "(cм)": a Latin c, then the Cyrillic м (0xEC).
  const std::string distance = ToWindows1251(labels[1]);
  EXPECT_EQ(distance.substr(distance.size() - 4), "(c\xEC)");
  EXPECT_EQ(ToWindows1251(labels[0]).substr(15), "D, (\xEC\xEC)");
  EXPECT_EQ(labels[2].back(), ' ');
}

TEST(ViscosityLab, WritesEveryDiameterWithItsOwnDecimals) {
  // A generator whose first draw gives the wanted a = draw mod 7 puts that D in column 1.
  const Row expected{"1,5", "1,51", "1,52", "1,53", "1,54", "1,55", "1,56"};
  const TFormatSettings format = TFormatSettings::Russian();
  struct : MathErrorSink {
    void ShowMathError(const std::string& text) override { ADD_FAILURE() << text; }
  } noNotices;
  for (int a = 0; a < 7; ++a) {
    std::uint32_t seed = 0;
    while (TRand(seed).Next() % 7 != a) ++seed;
    TRand rand(seed);
    TLabTable table;
    viscosity::GenerateTable("Иванов Александр", rand, table, {format, noNotices});
    EXPECT_EQ(table.Cells[1][1], "   " + expected[a]) << "a = " << a;
  }
}

}  // namespace
}  // namespace physlabs
