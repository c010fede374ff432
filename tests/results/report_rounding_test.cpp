// SPDX-License-Identifier: GPL-3.0-or-later
// The report's rounding works on decimal digits: the cells as the student reads them, the
// error to the course's figures, the value to the error's last digit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "decimal_text.h"
#include "number_text.h"
#include "report_rounding.h"

namespace physlabs::results {
namespace {

struct Reading {
  const char* text;
  bool valid;
  double value;
  int lastPlace;
};

TEST(ReadDecimal, ReadsCellsAsTheStudentCopiesThem) {
  const Reading cases[] = {
      {"   39,02", true, 39.02, -2}, {"39.4", true, 39.4, -1},   {"8,9", true, 8.9, -1},
      {"39", true, 39, 0},           {"0,00", true, 0, -2},      {"-40,79", true, -40.79, -2},
      {"+37", true, 37, 0},          {"1,01E3", true, 1010, 1},  {"1E3", true, 1000, 3},
      {"1,7734E5", true, 177340, 1}, {"8,8667E299", true, 8.8667e299, 295},
      {"3,2e-4", true, 0.00032, -5},
      {"INF", false, 0, 0},          {"", false, 0, 0},          {"   ", false, 0, 0},
      {"1 000", false, 0, 0},        {"1,2,3", false, 0, 0},     {",", false, 0, 0},
      {"1E", false, 0, 0},           {"1E400", false, 0, 0},     {"12a", false, 0, 0},
  };
  for (const Reading& c : cases) {
    const auto reading = ReadDecimal(c.text);
    ASSERT_EQ(reading.has_value(), c.valid) << "'" << c.text << "'";
    if (!c.valid) continue;
    EXPECT_EQ(reading->Value, c.value) << c.text;  // the nearest double to the decimal
    EXPECT_EQ(reading->LastPlace, c.lastPlace) << c.text;
  }
  // The last digit other than 0: whether a whole number is rounded to tens or hundreds.
  const std::pair<const char*, int> nonzero[] = {{"60", 1}, {"27140", 1}, {"27100", 2}, {"0,010", -2},
                                                 {"1,20E3", 2}, {"0", 0}, {"10,0", 1}};
  for (const auto& [text, place] : nonzero) EXPECT_EQ(ReadDecimal(text)->LastNonzeroPlace, place) << text;
}

// DecimalOf works the digits of the usual sizes out in integers; they must be the C library's
// correctly rounded 15 digits: the ties of 16-digit values go to the even digit, a rounding
// that carries gives the next power of ten, and the neighbours of the powers of ten and of the
// range's ends take the right exponent.
// The key's json writes unrounded values in the shortest text that reads back, the same in
// every build, whether the library's to_chars or printf makes it.
TEST(ShortestText, WritesWhatToCharsWrites) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.1, "0.1"},
      {37.032, "37.032"},
      {-0.000125, "-0.000125"},
      {1e+20, "1e+20"},
      {1e+300, "1e+300"},
      {5e-324, "5e-324"},
      // A whole number longer than its shortest digits: the fixed text is exact.
      {1037099291292786432.0, "1037099291292786432"},
      {-2878987632628774912.0, "-2878987632628774912"},
      // At a power of two the nearest 16 digits (…378) do not read back, …379 does.
      {0x1p172, "5.986310706507379e+51"},
      {0x1p-1074 * 3, "1.5e-323"},
      {1e23, "1e+23"},  // the double nearest 10^23 lies below it, yet "1e+23" reads back
      {1.7976931348623157e308, "1.7976931348623157e+308"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortestText(c.value).View(), c.text) << c.text;
}

TEST(DecimalOf, GivesTheCorrectlyRoundedFifteenDigits) {
  auto ByText = [](double value) {
    const std::string text = std::string(ScientificText(std::fabs(value), 14).View());  // "d.ddd...e+XX"
    std::string digits = text.substr(0, 1) + text.substr(2, 14);
    digits.erase(digits.find_last_not_of('0') + 1);
    return std::pair(digits, std::stoi(text.substr(17)) + 1);
  };
  std::vector<double> values = {123456789012345.5, 123456789012344.5, 999999999999999.5, 0.015, 39.385,
                                9.999999999999995, 0.30000000000000004, 1e-5, 9.99999e-6, 1e15, 2.5e-300,
                                1.7976931348623157e308, 4.9e-324, -0.0576888};
  for (int power = -7; power <= 17; ++power) {
    double below = std::pow(10.0, power), above = below;
    for (int step = 0; step < 50; ++step) {
      values.push_back(below = std::nextafter(below, 0.0));
      values.push_back(above = std::nextafter(above, 1e300));
    }
  }
  for (const double value : values) {
    const DecimalDigits digits = DecimalOf(value);
    EXPECT_EQ(std::pair(digits.Digits, digits.Exponent), ByText(value)) << value;
    EXPECT_EQ(digits.Negative, std::signbit(value)) << value;
  }
}

struct Rounding {
  FiguresRule rule;
  double value, error;
  const char* valueText;
  const char* errorText;
};

TEST(RoundForReport, RoundsTheErrorByTheRuleAndTheValueToItsLastDigit) {
  using enum FiguresRule;
  const Rounding cases[] = {
      // The first digit decides between one and two figures.
      {One, 40.1234, 0.0149, "40,12", "0,01"},
      {One, 40.1234, 0.0151, "40,12", "0,02"},
      {TwoIfFirstIsOne, 40.1234, 0.0149, "40,123", "0,015"},
      {TwoIfFirstIsOne, 40.1234, 0.0151, "40,123", "0,015"},
      {TwoIfFirstIsOne, 40.1234, 0.0249, "40,12", "0,02"},
      {TwoIfFirstIsOneOrTwo, 40.1234, 0.0249, "40,123", "0,025"},
      {TwoIfFirstIsOneOrTwo, 40.1234, 0.0351, "40,12", "0,04"},
      // Across a power of ten: one figure at the new place.
      {One, 40.1234, 0.0096, "40,12", "0,01"},
      {TwoIfFirstIsOne, 40.1234, 0.0096, "40,12", "0,01"},
      {One, 3.456, 0.096, "3,5", "0,1"},
      {One, 12.5, 0.95, "13", "1"},
      {One, 1234.5, 9.6, "1230", "10"},
      {One, 1234.5, 96, "1200", "100"},
      // The figures follow the first digit of the error as computed, whatever the rounding
      // carries it to: a leading 1 that becomes a 2 keeps its two figures; a kept zero stays.
      {TwoIfFirstIsOne, 1.2345, 0.0196, "1,235", "0,020"},
      {TwoIfFirstIsOneOrTwo, 1.2345, 0.0296, "1,235", "0,030"},
      {TwoIfFirstIsOne, 1.2345, 0.0101, "1,235", "0,010"},
      {TwoIfFirstIsOne, 173.5449, 1.97467, "173,5", "2,0"},
      {TwoIfFirstIsOne, 3.456, 0.0996, "3,5", "0,1"},
      // Half away from zero, on the decimal that the arithmetic meant: 0.015 and 2.675 are
      // just below their decimals as doubles.
      {One, 2.675, 0.01, "2,68", "0,01"},
      {One, 1.5, 0.015, "1,50", "0,02"},
      {One, -40.125, 0.04, "-40,13", "0,04"},
      {One, 0.004, 0.03, "0,00", "0,03"},
      {One, 101.0, 0.3, "101,0", "0,3"},
  };
  for (const Rounding& c : cases) {
    const RoundedResult r = RoundForReport(c.value, c.error, c.error / c.value, c.rule, ",");
    EXPECT_EQ(r.ValueText, c.valueText) << c.value << " ± " << c.error << " rule " << static_cast<int>(c.rule);
    EXPECT_EQ(r.ErrorText, c.errorText) << c.value << " ± " << c.error << " rule " << static_cast<int>(c.rule);
  }
}

// The other reading counts the figures again on the rounded error: 1,97 -> 2,0 -> 2 (a 2 keeps
// one figure), 0,0996 -> 0,1 -> 0,10 (a 1 keeps two); where the count does not change, both
// readings agree.
TEST(RoundForReport, RecountsTheFiguresAfterRoundingWhereTheCourseDoesSo) {
  using enum FiguresRule;
  const Rounding cases[] = {
      {TwoIfFirstIsOne, 173.5449, 1.97467, "174", "2"},
      {TwoIfFirstIsOne, 1.2345, 0.0196, "1,23", "0,02"},
      {TwoIfFirstIsOneOrTwo, 1.2345, 0.0296, "1,23", "0,03"},
      {TwoIfFirstIsOne, 3.456, 0.0996, "3,46", "0,10"},
      {TwoIfFirstIsOneOrTwo, 1234.5, 9.6, "1235", "10"},
      {One, 3.456, 0.0996, "3,5", "0,1"},
      {One, 173.5449, 1.97467, "174", "2"},
      {TwoIfFirstIsOne, 1.2345, 0.0101, "1,235", "0,010"},
      {TwoIfFirstIsOne, 40.1234, 0.0249, "40,12", "0,02"},
  };
  for (const Rounding& c : cases) {
    const RoundedResult r = RoundForReport(c.value, c.error, c.error / c.value, c.rule, ",", CarryRule::Recount);
    EXPECT_EQ(r.ValueText, c.valueText) << c.value << " ± " << c.error << " rule " << static_cast<int>(c.rule);
    EXPECT_EQ(r.ErrorText, c.errorText) << c.value << " ± " << c.error << " rule " << static_cast<int>(c.rule);
  }
  // The relative error by the same reading: 1,97 % -> 2,0 %, recounted 2 %.
  EXPECT_EQ(RoundForReport(100, 1.97, 0.0197, TwoIfFirstIsOne, ",").RelativeText, "2,0");
  EXPECT_EQ(RoundForReport(100, 1.97, 0.0197, TwoIfFirstIsOne, ",", CarryRule::Recount).RelativeText, "2");
}

TEST(RoundForReport, WritesTheRelativeErrorInPercentByTheSameRule) {
  EXPECT_EQ(RoundForReport(40.12, 0.04, 0.04 / 40.12, FiguresRule::TwoIfFirstIsOne, ",").RelativeText, "0,1");
  EXPECT_EQ(RoundForReport(1, 0.0149, 0.0149, FiguresRule::TwoIfFirstIsOne, ".").RelativeText, "1.5");
  EXPECT_EQ(RoundForReport(1, 0.0149, 0.0149, FiguresRule::One, ".").RelativeText, "1");
  EXPECT_EQ(RoundForReport(1, 0.25, 0.25, FiguresRule::One, ".").RelativeText, "30");
}

}  // namespace
}  // namespace physlabs::results
