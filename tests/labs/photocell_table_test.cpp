// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "application_texts.h"
#include "exceptions.h"
#include "lab_click.h"
#include "error_box_texts.h"
#include "latin_letters.h"
#include "photocell_table.h"
#include "table_rows.h"

namespace physlabs {
namespace {

using testing_support::Headers;
using testing_support::LatinLettersOf;
using testing_support::kAllHeaders;
using testing_support::Row;
using testing_support::ValuesOfRow;

const Row kDistances{"3", "4", "5", "6", "7"};

ClickOutcome Click(const std::string& text, const TFormatSettings& format = TFormatSettings::Russian()) {
  return ClickAfterStartup(photocell::Table(), text, format);
}

// A failing case is named by its name, not by its bytes.
template <typename Case>
  requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

struct WorkedCase {
  const char* name;
  std::string text;
  std::string u;  // the same in every column
  Row current;
};

class PhotocellTable : public testing::TestWithParam<WorkedCase> {};

TEST_P(PhotocellTable, GivesTheTableOfAFreshStart) {
  const WorkedCase& c = GetParam();
  const ClickOutcome click = Click(c.text);
  ASSERT_FALSE(click.Error) << *click.Error;
  EXPECT_EQ(Headers(click.Table), kAllHeaders);
  EXPECT_EQ(ValuesOfRow(click.Table, 1), Row(5, c.u));
  EXPECT_EQ(ValuesOfRow(click.Table, 2), kDistances);
  EXPECT_EQ(ValuesOfRow(click.Table, 3), c.current);
  EXPECT_TRUE(click.Notices.empty());
}

INSTANTIATE_TEST_SUITE_P(
    RecordBookNumbers, PhotocellTable,
    testing::Values(
        WorkedCase{"InitialText", "1", "10", {"12,41", "7,98", "4,79", "2,44", "2,44"}},
        WorkedCase{"TenTakesTheFirstBranch", "10", "10", {"12,41", "7,98", "4,79", "2,44", "2,44"}},
        WorkedCase{"Nine", "9", "90", {"83,35", "47,88", "30,32", "20,17", "15,47"}},
        WorkedCase{"JustBelowTen", "9,99", "99,9", {"92,12", "52,82", "33,48", "22,37", "17,08"}},
        WorkedCase{"ThirtySeven", "37", "37", {"36,35", "21,45", "13,41", "8,42", "6,84"}},
        WorkedCase{"Fraction", "37,5", "37,5", {"36,80", "21,70", "13,57", "8,53", "6,92"}},
        WorkedCase{"NinetyNine", "99", "99", {"91,33", "52,37", "33,20", "22,17", "16,94"}},
        WorkedCase{"Zero", "0", "0", {"3,55", "2,99", "1,60", "0,22", "0,81"}},
        WorkedCase{"DoubleZero", "00", "0", {"3,55", "2,99", "1,60", "0,22", "0,81"}},
        WorkedCase{"NegativeZeroShowsNoSign", "-0", "0", {"3,55", "2,99", "1,60", "0,22", "0,81"}},
        WorkedCase{"LeadingZero", "05", "50", {"47,88", "27,93", "17,56", "11,30", "8,96"}},
        WorkedCase{"Five", "5", "50", {"47,88", "27,93", "17,56", "11,30", "8,96"}},
        WorkedCase{"Fifty", "50", "50", {"47,88", "27,93", "17,56", "11,31", "8,96"}},
        WorkedCase{"Negative", "-5", "-50", {"-40,79", "-21,94", "-14,36", "-10,86", "-7,33"}},
        // Column 1 has six integer digits, more than the precision: the exponent form.
        WorkedCase{"SixIntegerDigits", "200000", "200000",
                   {"1,7734E5", "99753,00", "63842,00", "44334,00", "32572,00"}},
        WorkedCase{"Huge", "1E300", "1E300",
                   {"8,8667E299", "4,9875E299", "3,192E299", "2,2167E299", "1,6286E299"}},
        // t3 = -7.98E308 lies beyond the 64-bit range: only an extended current holds it.
        WorkedCase{"VoltageAtTheEndOfTheRange", "-1E307", "-1E308",
                   {"-8,8667E307", "-4,9875E307", "-3,192E307", "-2,2167E307", "-1,6286E307"}},
        WorkedCase{"LargestDouble", "1,7976931348623157E308", "1,79769313486232E308",
                   {"1,594E308", "8,966E307", "5,7382E307", "3,9849E307", "2,9277E307"}},
        // Digits beyond the 64-bit resolution: U shows 20, but X comes from the unrounded N,
        // which moves column 4 (4,655 in exact arithmetic for 20) to the other side.
        WorkedCase{"JustBelowTwenty", "19,999999999999999", "20",
                   {"21,28", "12,97", "7,98", "4,65", "4,07"}},
        WorkedCase{"JustAboveTwo", "2,0000000000000001", "20",
                   {"21,28", "12,97", "7,98", "4,66", "4,07"}},
        // Other spellings of 37.
        WorkedCase{"Blanks", " 37 ", "37", {"36,35", "21,45", "13,41", "8,42", "6,84"}},
        WorkedCase{"Plus", "+37", "37", {"36,35", "21,45", "13,41", "8,42", "6,84"}},
        WorkedCase{"ZeroDecimal", "37,0", "37", {"36,35", "21,45", "13,41", "8,42", "6,84"}},
        WorkedCase{"Exponent", "3,7E1", "37", {"36,35", "21,45", "13,41", "8,42", "6,84"}}),
    [](const testing::TestParamInfo<WorkedCase>& info) { return std::string(info.param.name); });

// A digit d and the number 10 d show the same voltage, but X = d and X = 10 d x tenth differ
// in their last bits; where the exact current lies on a rounding boundary, that shows.
struct VoltagePair {
  const char* name;
  std::string digit;
  std::string tens;
  int column = 0;          // the one current that differs; 0 when the tables are identical
  std::string digitText;
  std::string tensText;
};

class SameVoltage : public testing::TestWithParam<VoltagePair> {};

TEST_P(SameVoltage, GivesTheSameTableButWhereTheCurrentLiesOnABoundary) {
  const VoltagePair& p = GetParam();
  const ClickOutcome digit = Click(p.digit);
  const ClickOutcome tens = Click(p.tens);
  ASSERT_FALSE(digit.Error);
  ASSERT_FALSE(tens.Error);
  EXPECT_EQ(ValuesOfRow(digit.Table, 1), ValuesOfRow(tens.Table, 1));
  Row digitCurrent = ValuesOfRow(digit.Table, 3);
  Row tensCurrent = ValuesOfRow(tens.Table, 3);
  if (p.column != 0) {
    EXPECT_EQ(digitCurrent[p.column - 1], p.digitText);
    EXPECT_EQ(tensCurrent[p.column - 1], p.tensText);
    digitCurrent[p.column - 1] = tensCurrent[p.column - 1] = "";
  }
  EXPECT_EQ(digitCurrent, tensCurrent);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, SameVoltage,
    testing::Values(VoltagePair{"OneAndTen", "1", "10"},
                    VoltagePair{"TwoAndTwenty", "2", "20", 4, "4,65", "4,66"},
                    VoltagePair{"ThreeAndThirty", "3", "30", 2, "17,95", "17,96"},
                    VoltagePair{"FourAndForty", "4", "40"},
                    VoltagePair{"FiveAndFifty", "5", "50", 4, "11,30", "11,31"},
                    VoltagePair{"SixAndSixty", "6", "60"},
                    VoltagePair{"SevenAndSeventy", "7", "70", 2, "37,90", "37,91"},
                    VoltagePair{"EightAndEighty", "8", "80", 4, "17,95", "17,96"},
                    VoltagePair{"NineAndNinety", "9", "90"}),
    [](const testing::TestParamInfo<VoltagePair>& info) { return std::string(info.param.name); });

// Cells on a rounding boundary in exact arithmetic: the required text tells the prescribed
// arithmetic (every step rounded to extended, the 64-bit 0.1 and 79.8, I formatted without a
// 64-bit rounding) from three tempting other ways of computing the cell, whose texts are noted
// as worked out for each: every step in 64-bit arithmetic, the extended values nearest 0.1 and
// 79.8, and I rounded to 64 bits before formatting.
struct BoundaryCell {
  const char* name;
  std::string text;
  int column;
  std::string required;
};

class OnlyThePrescribedArithmetic : public testing::TestWithParam<BoundaryCell> {};

TEST_P(OnlyThePrescribedArithmetic, GivesTheRequiredText) {
  const BoundaryCell& b = GetParam();
  const ClickOutcome click = Click(b.text);
  ASSERT_FALSE(click.Error);
  EXPECT_EQ(ValuesOfRow(click.Table, 3)[b.column - 1], b.required);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, OnlyThePrescribedArithmetic,
    // The other ways give: 64-bit, nearest constants, rounded current.
    testing::Values(BoundaryCell{"Two", "2", 4, "4,65"},            // 4,66  4,66  4,66
                    BoundaryCell{"Three", "3", 2, "17,95"},         // 17,95 17,96 17,95
                    BoundaryCell{"Fourteen", "14", 2, "9,98"},      // 9,97  9,98  9,97
                    BoundaryCell{"MinusFive", "-5", 2, "-21,94"}),  // -21,95 -21,95 -21,95
    [](const testing::TestParamInfo<BoundaryCell>& info) { return std::string(info.param.name); });

TEST(PhotocellLab, FollowsAnEnglishDecimalPoint) {
  const ClickOutcome point = Click("37.5", TFormatSettings::English());
  ASSERT_FALSE(point.Error);
  EXPECT_EQ(ValuesOfRow(point.Table, 1), Row(5, "37.5"));
  EXPECT_EQ(ValuesOfRow(point.Table, 3), (Row{"36.80", "21.70", "13.57", "8.53", "6.92"}));

  const ClickOutcome comma = Click("37,5", TFormatSettings::English());
  EXPECT_EQ(comma.Error, NotAFloatBox("37,5"));
}

TEST(PhotocellLab, TakesOneDrawPerColumnAndWritesTheRowLabels) {
  const ClickOutcome click = Click("37");
  TRand expected = TRand::AtStartup();
  for (int i = 0; i < 5; ++i) expected.Next();
  EXPECT_EQ(click.Rand, expected);
  EXPECT_EQ(click.Table.Cells[0][0], "");
  EXPECT_EQ(click.Table.Cells[0][1], " U, (В) НА ФОТОЭЛЕМЕНТЕ");
  EXPECT_EQ(click.Table.Cells[0][2], "РАССТОЯНИЕ l,(cм)");
  EXPECT_EQ(click.Table.Cells[0][3], "СИЛА ФОТОТОКА I,(мкА)");
  // The volt is the Cyrillic В, the c of cм the Latin c.
  EXPECT_EQ(LatinLettersOf(click.Table.Cells[0][1]), "U");
  EXPECT_EQ(LatinLettersOf(click.Table.Cells[0][2]), "lc");
  EXPECT_EQ(LatinLettersOf(click.Table.Cells[0][3]), "I");
  EXPECT_EQ(photocell::Table().FirstColumnWidth, 190);
}

// What a failure leaves, seen without the click's restoring of the generator.
struct DirectFailure {
  std::string Message;
  TLabTable Table;
  TRand Rand = TRand::AtStartup();
};

DirectFailure GenerateExpectingFailure(const std::string& text) {
  struct : MathErrorSink {
    void ShowMathError(const std::string&) override { ADD_FAILURE() << "no range-error box"; }
  } noBoxes;
  const TFormatSettings format = TFormatSettings::Russian();
  DirectFailure failure;
  try {
    photocell::GenerateTable(text, failure.Rand, failure.Table, {format, noBoxes});
    ADD_FAILURE() << "'" << text << "' did not fail";
  } catch (const Exception& e) {
    failure.Message = e.what();
  }
  return failure;
}

struct RejectedCase {
  const char* name;
  std::string text;
  std::string error;
};

class RejectedInColumnOne : public testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedInColumnOne, AfterItsHeaderAndBeforeAnyDraw) {
  const RejectedCase& r = GetParam();
  const DirectFailure failure = GenerateExpectingFailure(r.text);
  EXPECT_EQ(ErrorBoxText(failure.Message), r.error);
  EXPECT_EQ(failure.Rand, TRand::AtStartup());
  TLabTable onlyTheFirstHeader;
  onlyTheFirstHeader.Cells[1][0] = "     1";
  EXPECT_EQ(failure.Table, onlyTheFirstHeader);

  // As the student sees it: the row labels and [1][0]; the corrected text starts fresh.
  const ClickOutcome click = Click(r.text);
  EXPECT_EQ(click.Error, r.error);
  EXPECT_EQ(click.Table.Cells[0][1], " U, (В) НА ФОТОЭЛЕМЕНТЕ");
  EXPECT_EQ(click.Table.Cells[1][0], "     1");
  EXPECT_EQ(click.Table.Cells[1][1], "");
  EXPECT_EQ(click.Table.Cells[2][0], "");

  TLabTable table = click.Table;
  TRand rand = click.Rand;
  struct : MathErrorSink {
    void ShowMathError(const std::string&) override {}
  } silent;
  const TFormatSettings format = TFormatSettings::Russian();
  GenerateTableForClick(photocell::Table(), "37", rand, table, {format, silent});
  EXPECT_EQ(table, Click("37").Table);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RejectedInColumnOne,
    testing::Values(
        RejectedCase{"Letters", "abc", NotAFloatBox("abc")},
        RejectedCase{"Empty", "", NotAFloatBox("")},
        RejectedCase{"FullStop", "37.5", NotAFloatBox("37.5")},
        RejectedCase{"Blank", "1 000", NotAFloatBox("1 000")},
        // U beyond the 64-bit range: N itself, or 10 x N below the threshold.
        RejectedCase{"BeyondTheRange", "1E400", OverflowBox()},
        RejectedCase{"JustBeyondTheLargestDouble", "1,797693134862316E308", OverflowBox()},
        RejectedCase{"TenTimesBeyondTheRange", "-1E308", OverflowBox()},
        // 10 x N overflows even the extended range.
        RejectedCase{"TenTimesBeyondExtended", "-2E4931", OverflowBox()}),
    [](const testing::TestParamInfo<RejectedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physlabs
