// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "float_to_str.h"

namespace physlabs {
namespace {

// Checks how numbers become text, mostly through tables of a value and its expected string.
// FloatToStr is tested at fifteen significant digits, FloatToStrF with its format, precision and
// digit count. Separate tests cover the two-step rounding, the non-finite values and the
// separators. The Russian settings serve nearly everywhere; the English ones show that the
// separators come from the settings passed in.
const TFormatSettings kRussian = TFormatSettings::Russian();
const TFormatSettings kEnglish = TFormatSettings::English();

struct GeneralCase {
  // A double literal is widened with its error: 39.4 arrives as 39.3999999..., and rounding to
  // fifteen digits hides it.
  Extended value;
  const char* text;
};

class FloatToStrTest : public testing::TestWithParam<GeneralCase> {};

TEST_P(FloatToStrTest, WritesFifteenSignificantDigits) {
  EXPECT_EQ(FloatToStr(GetParam().value, kRussian), GetParam().text);
}

// In the notes below, e is the exponent of the value written as 0.ddd x 10^e, so 0.0001 is 0.1 x
// 10^-3. Fixed notation holds from e = -3 to 15; outside that the exponent form prints e - 1, as
// 1e15 with e = 16 gives "1E15".
INSTANTIATE_TEST_SUITE_P(
    Values, FloatToStrTest,
    testing::Values(GeneralCase{1.53, "1,53"}, GeneralCase{37, "37"}, GeneralCase{0.03, "0,03"},
                    GeneralCase{0.0001, "0,0001"},               // e = -3: still fixed
                    GeneralCase{0.00001, "1E-5"},                // e = -4: exponent form
                    GeneralCase{1e20, "1E20"},
                    GeneralCase{999000000000000.0, "999000000000000"},  // e = 15
                    GeneralCase{1e15, "1E15"},                   // e = 16
                    GeneralCase{-0.3, "-0,3"},
                    GeneralCase{0.1 + 0.2, "0,3"},               // 0.30000000000000004
                    GeneralCase{1.0 / 3.0, "0,333333333333333"},
                    GeneralCase{0, "0"}, GeneralCase{-0.0L, "0"},
                    GeneralCase{39.4, "39,4"},                   // stored as 39.3999999...
                    GeneralCase{-1.5e-7, "-1,5E-7"},
                    GeneralCase{123456789012345678.0L, "1,23456789012346E17"},
                    GeneralCase{0.9999999999999999, "1"},        // carry out of the first digit
                    GeneralCase{1e-300, "1E-300"}, GeneralCase{0.000123456, "0,000123456"},  // e = -3
                    GeneralCase{0.0000123456, "1,23456E-5"},
                    GeneralCase{1e4932L, "1E4932"}));

struct FormatCase {
  Extended value;
  TFloatFormat format;
  // Significant digits kept at most; the places after them are filled with zeros.
  int precision;
  // Digits written after the separator in the fixed and number formats.
  int digits;
  const char* text;
};

class FloatToStrFTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FloatToStrFTest, WritesExactlyTheDigitsAfterTheSeparator) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, kRussian), c.text);
}

// The kept count is the integer digits plus the digits after the separator, but at most the
// precision. For 12345.678 with 5 and 2 that is 7, cut to 5: 12346, then two zeros. If the rounded
// value has more integer digits than the precision, the exponent form takes over: 999.6 with
// precision 3 becomes 1000, four digits, and prints "1E3".
INSTANTIATE_TEST_SUITE_P(
    Values, FloatToStrFTest,
    testing::Values(
        FormatCase{28.4137, ffFixed, 5, 2, "28,41"},
        FormatCase{0.004, ffFixed, 5, 2, "0,00"},
        FormatCase{0.005, ffFixed, 5, 2, "0,01"},          // kept count 0, the dropped 5 rounds up
        FormatCase{-0.004, ffFixed, 5, 2, "0,00"},         // rounded to zero: no sign
        FormatCase{-3.14159, ffFixed, 5, 2, "-3,14"},
        FormatCase{12345.678, ffFixed, 5, 2, "12346,00"},  // zeros beyond the precision
        FormatCase{123456.7, ffFixed, 5, 2, "1,2346E5"},   // six integer digits > precision 5
        FormatCase{99999.996, ffFixed, 5, 2, "1E5"},       // rounding adds the sixth digit
        FormatCase{97.2345, ffNumber, 3, 2, "97,20"},
        FormatCase{101.02, ffNumber, 3, 2, "101,00"},
        FormatCase{9.876, ffNumber, 3, 2, "9,88"},
        FormatCase{0, ffNumber, 3, 2, "0,00"},
        FormatCase{999.6, ffNumber, 3, 2, "1E3"},
        FormatCase{1234.5, ffNumber, 3, 2, "1,23E3"},
        FormatCase{0.00096, ffFixed, 5, 2, "0,00"},        // kept count -1: zero
        FormatCase{0.0096, ffFixed, 5, 2, "0,01"},
        FormatCase{0.125, ffFixed, 5, 2, "0,13"},          // half up, not to even
        FormatCase{2.675, ffFixed, 5, 2, "2,67"},          // 2.67499999999999982...
        FormatCase{0.07, ffFixed, 5, 0, "0"},              // no digits: no separator
        FormatCase{1234567.891, ffNumber, 10, 2, "1\u00A0234\u00A0567,89"},
        FormatCase{123456.0, ffNumber, 18, 0, "123\u00A0456"},
        FormatCase{28.4137, ffFixed, 1, 2, "28,00"},       // precision clamped up to 2
        FormatCase{1.5, ffFixed, 18, 25, "1,500000000000000000"},  // digits clamped to 18
        FormatCase{3.25, ffGeneral, 2, 0, "3,3"}));

// Digits are first rounded to 18 significant digits, then half up to the kept count: a value
// just below a half rounds up when its 18-digit form ends in an exact 5.
TEST(FloatToStrF, RoundsToEighteenDigitsBeforeRoundingHalfUp) {
  // The closest Extended below 0.125. Its distance, about 6.8E-21, is lost at 18 digits, which
  // leaves exactly 0.125, and the half then goes up.
  const Extended justBelow = 0.125L - std::ldexp(1.0L, -67);  // 0.124999999999999999993...
  EXPECT_EQ(FloatToStrF(justBelow, ffFixed, 5, 2, kRussian), "0,13");
  // About 8.7E-19 below, which 18 digits still show as 0.124999999999999999; the first dropped
  // digit is 4, so it rounds down.
  const Extended furtherBelow = 0.125L - std::ldexp(1.0L, -60);  // 0.12499999999999999913...
  EXPECT_EQ(FloatToStrF(furtherBelow, ffFixed, 5, 2, kRussian), "0,12");
}

TEST(FloatToStr, WritesNonFiniteValuesWhateverTheFormat) {
  const Extended inf = std::numeric_limits<Extended>::infinity();
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  for (const TFloatFormat format : {ffGeneral, ffFixed, ffNumber}) {
    EXPECT_EQ(FloatToStrF(inf, format, 5, 2, kRussian), "INF");
    EXPECT_EQ(FloatToStrF(-inf, format, 5, 2, kRussian), "-INF");
    EXPECT_EQ(FloatToStrF(nan, format, 5, 2, kRussian), "NAN");
    // A NaN loses its sign, while an infinity keeps it.
    EXPECT_EQ(FloatToStrF(-nan, format, 5, 2, kRussian), "NAN");
  }
  EXPECT_EQ(FloatToStr(-inf, kRussian), "-INF");
}

TEST(FloatToStr, FollowsTheDecimalSeparatorOfTheSettings) {
  EXPECT_EQ(FloatToStr(39.02, kEnglish), "39.02");
  EXPECT_EQ(FloatToStr(-1.5e-7, kEnglish), "-1.5E-7");
  // The exponent form carries no thousand separator, even for ffNumber.
  EXPECT_EQ(FloatToStrF(1234.5, ffNumber, 3, 2, kEnglish), "1.23E3");
  // The comma groups thousands here, where the Russian settings use it for decimals and group with
  // a no-break space.
  EXPECT_EQ(FloatToStrF(1234567.891, ffNumber, 10, 2, kEnglish), "1,234,567.89");
}

TEST(IntToStr, WritesDecimalDigitsWithAMinusWhenNegative) {
  EXPECT_EQ(IntToStr(3), "3");
  // The smallest 32-bit integer: its magnitude does not fit in 32 bits, so negating it at that
  // width would overflow.
  EXPECT_EQ(IntToStr(-2147483648LL), "-2147483648");
}

}  // namespace
}  // namespace physlabs
