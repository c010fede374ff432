// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "exceptions.h"
#include "extended.h"
#include "lab_click.h"
#include "error_box_texts.h"
#include "plate_table.h"
#include "table_rows.h"

namespace physlabs {
namespace {

using testing_support::Headers;
using testing_support::kAllHeaders;
using testing_support::Row;
using testing_support::ValuesOfRow;

// Types a text into the plate lab, lets it fill its five-column table and compares the cells, the
// error, the notices and the state of the random generator with worked values. Most cases go
// through Click, which starts from a fresh table and generator each time, so expected random parts
// are fixed. Others call plate::GenerateTable or GenerateTableForClick on a table and generator of
// their own, to see what a failure leaves behind or when a notice comes. The last tests call
// plate::PowSquare directly, the squaring that small and negative numbers go through.
constexpr const char* kPowOverflow = "pow: OVERFLOW error";

// Nothing carries over from one call to the next, so two calls with equal arguments may be
// compared cell by cell. The Russian default means a decimal comma both in the typed text and in
// the expected cells.
ClickOutcome Click(const std::string& text, const TFormatSettings& format = TFormatSettings::Russian()) {
  return ClickAfterStartup(plate::Table(), text, format);
}

// The grid as a failed first click leaves it: row labels and the first header only.
TLabTable OnlyFirstHeader() {
  TLabTable table;
  // The labels belong to the expected grid because whole tables are compared: one cell more or
  // less fails the test.
  WriteRowLabels(plate::Table(), table);
  // Cells is indexed by column, then row, so [1][0] is the header above the first measurement.
  table.Cells[1][0] = MeasurementHeader(1);
  return table;
}

// Replays the startup generator, so comparing it with a used one checks how many numbers were
// drawn without looking at them.
TRand AfterDraws(int draws) {
  TRand rand = TRand::AtStartup();
  for (int i = 0; i < draws; ++i) rand.Next();
  return rand;
}

// Keeps the messages in the order they come and lets the calculation go on, so a test can check
// their text, their number or their absence.
struct Notices : MathErrorSink {
  void ShowMathError(const std::string& text) override { Texts.push_back(text); }
  std::vector<std::string> Texts;
};

struct PlateCase {
  const char* name;
  std::string text;
  // For N above 5 this is N + k1/100, otherwise N squared + k1/100. With k1 = 4 in column 1, 37
  // gives 37,04, while 5 gives 25,04 and -3 gives 9,04.
  Row d;
  // N/10 + k2/100 on both sides of the threshold, with the sign of N kept: for k2 = 2, 37 gives
  // 3,7 + 0,02 = 3,72 and -3 gives -0,3 + 0,02 = -0,28.
  Row h1;
  // The upper mark plus the thickness divided by y: 3,72 + 37,04 / 1,5 = 28,413, shown as 28,41.
  // The text holds at most five significant digits, so 15717,5 or thereabouts shows no real
  // decimals and 103714,1 becomes 1,0371E5.
  Row h2;
  // An overflowing square is reported and goes on as INF, which is stored as d without an error. A
  // finite d that is too large, such as 1,8E308, ends the click instead.
  int powOverflows = 0;  // "pow: OVERFLOW error" boxes, one per column when the square overflows
};

// Shared by the WorkedTables and Edges suites, so a case added to either one must satisfy the
// whole test below, notices and draw count included.
class PlateTable : public testing::TestWithParam<PlateCase> {};

TEST_P(PlateTable, GivesTheTableOfAFreshStart) {
  const PlateCase& c = GetParam();
  const ClickOutcome click = Click(c.text);
  // Stops here on an error, since the rows of a half-filled table would only add noise. The
  // message is evaluated only when the assertion fails, so Error is dereferenced only when it
  // holds a text.
  ASSERT_FALSE(click.Error) << *click.Error;
  EXPECT_EQ(Headers(click.Table), kAllHeaders);
  EXPECT_EQ(ValuesOfRow(click.Table, 1), c.d);
  EXPECT_EQ(ValuesOfRow(click.Table, 2), c.h1);
  EXPECT_EQ(ValuesOfRow(click.Table, 3), c.h2);
  // With powOverflows at 0 the expected list is empty, so ordinary cases also check that no box
  // appears.
  EXPECT_EQ(click.Notices, std::vector<std::string>(c.powOverflows, kPowOverflow));
  // Four draws for each of the five columns. The count is the same for the cases that end in INF,
  // so an overflowing square must not skip the draws that follow it.
  EXPECT_EQ(click.Rand, AfterDraws(20));
}

// The residues of the first twenty draws: k1 4 7 4 1 0, k2 2 0 4 6 8, y 1.5, 1.6, 1.51, 1.5, 1.61.
INSTANTIATE_TEST_SUITE_P(
    WorkedTables, PlateTable,
    testing::Values(
        PlateCase{"ThirtySeven", "37",
                  {"37,04", "37,07", "37,04", "37,01", "37"},
                  {"3,72", "3,7", "3,74", "3,76", "3,78"},
                  {"28,41", "26,87", "28,27", "28,43", "26,76"}},
        PlateCase{"InitialTextOne", "1",
                  {"1,04", "1,07", "1,04", "1,01", "1"},
                  {"0,12", "0,1", "0,14", "0,16", "0,18"},
                  {"0,81", "0,77", "0,83", "0,83", "0,80"}},
        PlateCase{"ThresholdIsSquared", "5",
                  {"25,04", "25,07", "25,04", "25,01", "25"},
                  {"0,52", "0,5", "0,54", "0,56", "0,58"},
                  {"17,21", "16,17", "17,12", "17,23", "16,11"}},
        PlateCase{"JustAboveTheThreshold", "5,01",
                  {"5,05", "5,08", "5,05", "5,02", "5,01"},
                  {"0,521", "0,501", "0,541", "0,561", "0,581"},
                  {"3,89", "3,68", "3,89", "3,91", "3,69"}},
        PlateCase{"Six", "6",
                  {"6,04", "6,07", "6,04", "6,01", "6"},
                  {"0,62", "0,6", "0,64", "0,66", "0,68"},
                  {"4,65", "4,39", "4,64", "4,67", "4,41"}},
        PlateCase{"FiveAndAHalf", "5,5",
                  {"5,54", "5,57", "5,54", "5,51", "5,5"},
                  {"0,57", "0,55", "0,59", "0,61", "0,63"},
                  {"4,26", "4,03", "4,26", "4,28", "4,05"}},
        PlateCase{"NinetyNine", "99",
                  {"99,04", "99,07", "99,04", "99,01", "99"},
                  {"9,92", "9,9", "9,94", "9,96", "9,98"},
                  {"75,95", "71,82", "75,53", "75,97", "71,47"}},
        PlateCase{"Zero", "0",
                  {"0,04", "0,07", "0,04", "0,01", "0"},
                  {"0,02", "0", "0,04", "0,06", "0,08"},
                  {"0,05", "0,04", "0,07", "0,07", "0,08"}},
        PlateCase{"NegativeIsSquared", "-3",
                  {"9,04", "9,07", "9,04", "9,01", "9"},
                  {"-0,28", "-0,3", "-0,26", "-0,24", "-0,22"},
                  {"5,75", "5,37", "5,73", "5,77", "5,37"}},
        PlateCase{"LowerMarkInExponentForm", "200000",
                  {"200000,04", "200000,07", "200000,04", "200000,01", "200000"},
                  {"20000,02", "20000", "20000,04", "20000,06", "20000,08"},
                  {"1,5333E5", "1,45E5", "1,5245E5", "1,5333E5", "1,4422E5"}}),
    [](const testing::TestParamInfo<PlateCase>& info) { return std::string(info.param.name); });

// The edges of the arithmetic: where N is compared, where it is rounded, and where the
// runtime's square leaves the 64-bit range on either side.
INSTANTIATE_TEST_SUITE_P(
    Edges, PlateTable,
    testing::Values(
        // Above 5 only at extended precision: as a 64-bit value it would be 5 and squared.
        PlateCase{"AboveTheThresholdOnlyAtExtendedPrecision", "5,000000000000000001",
                  {"5,04", "5,07", "5,04", "5,01", "5"},
                  {"0,52", "0,5", "0,54", "0,56", "0,58"},
                  {"3,88", "3,67", "3,88", "3,90", "3,69"}},
        // N x tenth, not N / 10: in column 1 it misses k2 x hundredth by the two constants'
        // excess over 0.1 and 0.01, and N / 10 would leave a positive residue instead.
        PlateCase{"TenthOfNIsAProduct", "-0,2",
                  {"0,08", "0,11", "0,08", "0,05", "0,04"},
                  {"-6,94567016748526E-19", "-0,02", "0,02", "0,04", "0,06"},
                  {"0,05", "0,05", "0,07", "0,07", "0,08"}},
        // h2 of column 4 lies just below 15717,5 at extended precision; rounded to 64 bits
        // first it would be 15717,5 and show as 15718,00.
        PlateCase{"LowerMarkFromItsExtendedValue", "20501",
                  {"20501,04", "20501,07", "20501,04", "20501,01", "20501"},
                  {"2050,12", "2050,1", "2050,14", "2050,16", "2050,18"},
                  {"15717,00", "14863,00", "15627,00", "15717,00", "14784,00"}},
        // h2 of column 4 is formed from the stored d and h1; from their extended sums it
        // would give 12567,00 and 1003,30.
        PlateCase{"LowerMarkFromTheStoredThickness", "16391",
                  {"16391,04", "16391,07", "16391,04", "16391,01", "16391"},
                  {"1639,12", "1639,1", "1639,14", "1639,16", "1639,18"},
                  {"12566,00", "11884,00", "12494,00", "12566,00", "11820,00"}},
        PlateCase{"LowerMarkFromTheStoredUpperMark", "1308,5",
                  {"1308,54", "1308,57", "1308,54", "1308,51", "1308,5"},
                  {"130,87", "130,85", "130,89", "130,91", "130,93"},
                  {"1003,20", "948,71", "997,47", "1003,20", "943,66"}},
        // y = 1.5 + tenth in column 2 is just above 1.6; as the 64-bit 1.6 it would give 97229,00.
        PlateCase{"DivisorNotRounded", "-394,5",
                  {"155630,29", "155630,32", "155630,29", "155630,26", "155630,25"},
                  {"-39,43", "-39,45", "-39,41", "-39,39", "-39,37"},
                  {"1,0371E5", "97230,00", "1,0303E5", "1,0371E5", "96625,00"}},
        // The square 1E-400 is 0, so d is k1 x hundredth alone; h1 keeps its tiny tenth.
        PlateCase{"TinySquareVanishes", "1E-200",
                  {"0,04", "0,07", "0,04", "0,01", "0"},
                  {"0,02", "1E-201", "0,04", "0,06", "0,08"},
                  {"0,05", "0,04", "0,07", "0,07", "0,08"}},
        // Below 2^-256 but above the underflow: with k1 = 0 column 5 shows the square itself.
        PlateCase{"SmallSquareThroughExp", "1E-100",
                  {"0,04", "0,07", "0,04", "0,01", "1E-200"},
                  {"0,02", "1E-101", "0,04", "0,06", "0,08"},
                  {"0,05", "0,04", "0,07", "0,07", "0,08"}},
        // Either side of exp(-354.890625) = 7.46379810550E-155: 2 ln|x| reaching -709.78125.
        PlateCase{"JustBelowTheUnderflow", "7,4637E-155",
                  {"0,04", "0,07", "0,04", "0,01", "0"},
                  {"0,02", "7,4637E-156", "0,04", "0,06", "0,08"},
                  {"0,05", "0,04", "0,07", "0,07", "0,08"}},
        PlateCase{"JustAboveTheUnderflowASubnormalThickness", "7,4638E-155",
                  {"0,04", "0,07", "0,04", "0,01", "5,570831044E-309"},
                  {"0,02", "7,4638E-156", "0,04", "0,06", "0,08"},
                  {"0,05", "0,04", "0,07", "0,07", "0,08"}},
        // Either side of exp(354.890625) = 1.33980044190E154: below the 64-bit limit
        // sqrt(1.797E308) = 1.3408E154, so the square that does not overflow stores as d.
        PlateCase{"JustBelowThePowOverflow", "-1,3398E154",
                  Row(5, "1,79506404E308"),
                  Row(5, "-1,3398E153"),
                  {"1,1967E308", "1,1219E308", "1,1888E308", "1,1967E308", "1,1149E308"}},
        PlateCase{"JustAboveThePowOverflow", "-1,33981E154",
                  Row(5, "INF"), Row(5, "-1,33981E153"), Row(5, "INF"), 5},
        PlateCase{"PowOverflow", "-1E200", Row(5, "INF"), Row(5, "-1E199"), Row(5, "INF"), 5},
        PlateCase{"PowOverflowNearTheRangeEnd", "-1E300",
                  Row(5, "INF"), Row(5, "-1E299"), Row(5, "INF"), 5},
        // The largest 64-bit value stores as d; N x tenth stays in range.
        PlateCase{"LargestThickness", "1,7976931348623157E308",
                  Row(5, "1,79769313486232E308"),
                  Row(5, "1,79769313486232E307"),
                  {"1,3782E308", "1,3033E308", "1,3703E308", "1,3782E308", "1,2963E308"}}),
    [](const testing::TestParamInfo<PlateCase>& info) { return std::string(info.param.name); });

struct SameValueCase {
  const char* name;
  std::string text;
  std::string plain;
};

class PlateSameValue : public testing::TestWithParam<SameValueCase> {};

// Only sameness is checked here; the right values for 37, 5 and 0 come from the worked tables.
// Both clicks start fresh, so the random parts agree and any difference comes from reading the
// text.
TEST_P(PlateSameValue, GivesTheTableOfThePlainNumber) {
  const ClickOutcome click = Click(GetParam().text);
  ASSERT_FALSE(click.Error) << *click.Error;
  EXPECT_EQ(click.Table, Click(GetParam().plain).Table);
}

// "5,0" must stay on the squared side of the threshold. "-0" must show no minus sign, which column
// 2 would reveal: k2 is 0 there, so h1 is the tenth of N alone.
INSTANTIATE_TEST_SUITE_P(
    Spellings, PlateSameValue,
    testing::Values(SameValueCase{"BlanksAround", " 37 ", "37"},
                    SameValueCase{"Plus", "+37", "37"},
                    SameValueCase{"ZeroDecimal", "37,0", "37"},
                    SameValueCase{"Exponent", "3,7E1", "37"},
                    SameValueCase{"FiveZeroDecimal", "5,0", "5"},
                    SameValueCase{"LeadingZero", "05", "5"},
                    SameValueCase{"DoubleZero", "00", "0"},
                    SameValueCase{"LoneComma", ",", "0"},
                    SameValueCase{"NegativeZero", "-0", "0"}),
    [](const testing::TestParamInfo<SameValueCase>& info) { return std::string(info.param.name); });

struct RejectedCase {
  const char* name;
  std::string text;
  std::string error;
  int drawsBeforeFailure;  // by the lab itself; the shell gives them back
  // Last and with a default, so that only the case with English settings has to name it.
  TFormatSettings format = TFormatSettings::Russian();
};

// Each text runs through two tests: once as a click, where the generator is restored, and once on
// the lab's own function, where it is not.
class PlateRejected : public testing::TestWithParam<RejectedCase> {};

TEST_P(PlateRejected, LeavesOnlyTheFirstHeaderAndTheGeneratorOfAFreshStart) {
  const RejectedCase& c = GetParam();
  const ClickOutcome click = Click(c.text, c.format);
  EXPECT_EQ(click.Error, c.error);
  EXPECT_EQ(click.Table, OnlyFirstHeader());
  // These failures arrive as exceptions, not through the sink that receives the pow message.
  EXPECT_TRUE(click.Notices.empty());
  // Holds for "1E400" too, although the lab has drawn once by the time d overflows.
  EXPECT_EQ(click.Rand, TRand::AtStartup());
}

TEST_P(PlateRejected, FailsInTheFirstColumnAfterItsOwnDraws) {
  const RejectedCase& c = GetParam();
  TRand rand = TRand::AtStartup();
  TLabTable table;
  // GenerateTable is called without the click around it, so the labels are put in first to make
  // the grid comparable with OnlyFirstHeader.
  WriteRowLabels(plate::Table(), table);
  Notices notices;
  EXPECT_THROW(plate::GenerateTable(c.text, rand, table, {c.format, notices}), Exception);
  // Tells the two overflow paths apart: "1E400" fails with one number drawn, "-1E400" with none.
  EXPECT_EQ(rand, AfterDraws(c.drawsBeforeFailure));
  // The header is there even for "abc", so it has to be written before the text is converted.
  EXPECT_EQ(table, OnlyFirstHeader());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, PlateRejected,
    testing::Values(
        RejectedCase{"Empty", "", NotAFloatBox(""), 0},
        RejectedCase{"Letters", "abc", NotAFloatBox("abc"), 0},
        RejectedCase{"BlankInside", "1 000", NotAFloatBox("1 000"), 0},
        RejectedCase{"PointUnderRussianSettings", "5.5", NotAFloatBox("5.5"), 0},
        RejectedCase{"CommaUnderEnglishSettings", "5,5", NotAFloatBox("5,5"), 0,
                     TFormatSettings::English()},
        // N > 5: d overflows as it is stored, after the first draw.
        RejectedCase{"HugeThickness", "1E400", OverflowBox(), 1},
        RejectedCase{"ThicknessJustBeyondTheRange", "1,8E308", OverflowBox(), 1},
        // N <= 5: N itself overflows as it is rounded for the square, before any draw.
        RejectedCase{"HugeNegative", "-1E400", OverflowBox(), 0},
        RejectedCase{"NegativeJustBeyondTheRange", "-1,8E308", OverflowBox(), 0}),
    [](const testing::TestParamInfo<RejectedCase>& info) { return std::string(info.param.name); });

// The point must be used on both sides, reading and writing: 37.5 gives d = 37.54 and h1 = 3.77,
// and 37.54 / 1.5 + 3.77 = 28.797 shows as 28.80.
TEST(PlateLab, FollowsTheEnglishDecimalPoint) {
  const ClickOutcome click = Click("37.5", TFormatSettings::English());
  ASSERT_FALSE(click.Error) << *click.Error;
  EXPECT_EQ(ValuesOfRow(click.Table, 1), (Row{"37.54", "37.57", "37.54", "37.51", "37.5"}));
  EXPECT_EQ(ValuesOfRow(click.Table, 2), (Row{"3.77", "3.75", "3.79", "3.81", "3.83"}));
  EXPECT_EQ(ValuesOfRow(click.Table, 3), (Row{"28.80", "27.23", "28.65", "28.82", "27.12"}));
}

// A click that overflows after its first draw must not shift the next click's draws.
TEST(PlateLab, AfterAnOverflowACorrectedTextGivesTheTableOfAFreshStart) {
  const TFormatSettings format = TFormatSettings::Russian();
  Notices notices;
  // One generator and one table serve all four clicks, so whatever a failure leaves in them
  // reaches the next click.
  TRand rand = TRand::AtStartup();
  TLabTable table;
  WriteRowLabels(plate::Table(), table);
  // The first text fails after a draw, the other two before any. If that draw were not given back,
  // the final 37 would work with shifted numbers.
  for (const char* failing : {"1E400", "-1E400", "abc"}) {
    EXPECT_THROW(GenerateTableForClick(plate::Table(), failing, rand, table, {format, notices}), Exception)
        << failing;
  }
  GenerateTableForClick(plate::Table(), "37", rand, table, {format, notices});
  EXPECT_EQ(table, Click("37").Table);
  // Twenty, not twenty-one: the failed clicks must leave no trace in the count.
  EXPECT_EQ(rand, AfterDraws(20));
}

TEST(PlateLab, ShowsThePowMessageBeforeEachThicknessAndCompletesTheClick) {
  // Looks at the table at the moment a message arrives, which a plain list of texts could not
  // show. It keeps a reference, so the table must be declared before it and outlive it.
  struct OrderedNotices : MathErrorSink {
    explicit OrderedNotices(const TLabTable& table) : table_(table) {}
    void ShowMathError(const std::string& text) override {
      // The first column whose thickness is still empty is the one being calculated. If all were
      // filled, column would end one past kMeasurements and match no expected entry.
      int column = 1;
      while (column <= TLabTable::kMeasurements && !table_.Cells[column][1].empty()) ++column;
      Seen.push_back(text + " before [" + std::to_string(column) + "][1]");
    }
    const TLabTable& table_;
    std::vector<std::string> Seen;
  };
  TRand rand = TRand::AtStartup();
  TLabTable table;
  OrderedNotices notices(table);
  // Called directly so that the sink watches the very table being filled.
  plate::GenerateTable("-1E200", rand, table, {TFormatSettings::Russian(), notices});
  std::vector<std::string> expected;
  for (int c = 1; c <= TLabTable::kMeasurements; ++c) {
    expected.push_back(std::string(kPowOverflow) + " before [" + std::to_string(c) + "][1]");
  }
  EXPECT_EQ(notices.Seen, expected);
  // The last cell to be filled shows that the click ran to its end. The raw cell keeps its leading
  // blanks, which the values compared in the table tests do not have.
  EXPECT_EQ(table.Cells[5][3], "   INF");
}

// Whole strings are compared, so spacing counts as well: there is no blank after the point in
// "ВЕРХ.МЕТКА" but one in "НИЖН. МЕТКА".
TEST(PlateLab, WritesItsRowLabelsWithLatinH) {
  const ClickOutcome click = Click("37");
  EXPECT_EQ(click.Table.Cells[0][0], "");
  EXPECT_EQ(click.Table.Cells[0][1], "ТОЛЩИНА ПЛАСТИНЫ, (мм)");
  EXPECT_EQ(click.Table.Cells[0][2], "ВЕРХ.МЕТКА, h1 (мм)");
  EXPECT_EQ(click.Table.Cells[0][3], "НИЖН. МЕТКА, h2 (мм)");
}

// pow(x, 2) multiplies only for 2^-256 <= |x| < 2^256; beyond, exp(2 ln|x|) differs from the
// correctly rounded square in its last bits, which shows which way was taken.
TEST(PowSquare, MultipliesExactlyInsideItsRangeAndGoesThroughExpOutside) {
  Notices notices;
  const double below256 = std::nextafter(0x1p256, 0.0);         // 2^256 (1 - 2^-53)
  const double belowMinus256 = std::nextafter(0x1p-256, 0.0);   // 2^-256 (1 - 2^-53)
  // The exact square is 2^512 - 2^460 + 2^406. The last term is far below the spacing of 64-bit
  // mantissas at this size, 2^448, so correct rounding drops it.
  EXPECT_EQ(plate::PowSquare(below256, notices), 0x1p512L - 0x1p460L);
  EXPECT_EQ(plate::PowSquare(-below256, notices), 0x1p512L - 0x1p460L);
  // The lower bound itself still multiplies, while 2^256 below already goes through exp.
  EXPECT_EQ(plate::PowSquare(0x1p-256, notices), 0x1p-512L);
  EXPECT_EQ(plate::PowSquare(1.5, notices), 2.25L);
  // Zero lies under the multiplying range and has no logarithm, so it needs its own answer. The
  // comparison does not tell 0 from -0.
  EXPECT_EQ(plate::PowSquare(0.0, notices), 0.0L);
  EXPECT_EQ(plate::PowSquare(-0.0, notices), 0.0L);

  const struct {
    double x;
    Extended exactSquare;
  } throughExp[] = {{0x1p256, 0x1p512L},
                    {-0x1p256, 0x1p512L},
                    {belowMinus256, 0x1p-512L - 0x1p-564L}};
  for (const auto& c : throughExp) {
    const Extended square = plate::PowSquare(c.x, notices);
    // Inequality is the point here: an exact result would mean that x had been multiplied.
    EXPECT_NE(square, c.exactSquare) << c.x;
    // No double other than 1 lies within 1e-16 of 1, so the ratio must round to exactly 1. The
    // error of the exp route may therefore show in the extended bits only.
    EXPECT_NEAR(static_cast<double>(square / c.exactSquare), 1.0, 1e-16) << c.x;
  }
  EXPECT_TRUE(notices.Texts.empty());
}

TEST(PowSquare, OverflowsWithItsMessageAndUnderflowsSilentlyAtTheSameArgument) {
  Notices notices;
  EXPECT_GT(plate::PowSquare(1.3398e154, notices), 1.795e308L);
  // About 5.5708E-309, subnormal as a double but held in full by extended; the two bounds fence it
  // in from both sides.
  EXPECT_LT(plate::PowSquare(7.4638e-155, notices), 5.571e-309L);
  EXPECT_GT(plate::PowSquare(7.4638e-155, notices), 5.570e-309L);
  EXPECT_TRUE(notices.Texts.empty());

  // Extended could still hold this square, about 5.57E-309. The cut is made on 2 ln|x|, so the
  // result is exactly 0.
  EXPECT_EQ(plate::PowSquare(7.4637e-155, notices), 0.0L);
  EXPECT_EQ(plate::PowSquare(-1e-200, notices), 0.0L);
  EXPECT_EQ(plate::PowSquare(std::numeric_limits<double>::denorm_min(), notices), 0.0L);
  // Checked again before the overflows, so that the two messages counted at the end can only come
  // from them.
  EXPECT_TRUE(notices.Texts.empty());

  // The square, about 1.79509E308, would still fit a double. The limit on 2 ln|x| decides, not the
  // size of the result.
  EXPECT_EQ(plate::PowSquare(1.33981e154, notices), std::numeric_limits<Extended>::infinity());
  // A negative argument gives positive infinity, since the sign is lost in the square.
  EXPECT_EQ(plate::PowSquare(-std::numeric_limits<double>::max(), notices),
            std::numeric_limits<Extended>::infinity());
  EXPECT_EQ(notices.Texts, std::vector<std::string>(2, kPowOverflow));
}

}  // namespace
}  // namespace physlabs
