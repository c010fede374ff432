// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <mpfr.h>

#include "exceptions.h"
#include "str_to_float.h"

namespace physlabs {
namespace {

const TFormatSettings kRussian = TFormatSettings::Russian();
const TFormatSettings kEnglish = TFormatSettings::English();

struct AcceptedCase {
  const char* text;
  Extended value;
};

class StrToFloatAccepts : public testing::TestWithParam<AcceptedCase> {};

TEST_P(StrToFloatAccepts, ReadsTheNumber) {
  EXPECT_EQ(StrToFloat(GetParam().text, kRussian), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, StrToFloatAccepts,
    testing::Values(AcceptedCase{"37", 37}, AcceptedCase{" 37 ", 37}, AcceptedCase{"+37", 37},
                    AcceptedCase{"37,0", 37}, AcceptedCase{"3,7E1", 37}, AcceptedCase{"370e-1", 37},
                    AcceptedCase{"   37", 37}, AcceptedCase{"05", 5},
                    AcceptedCase{",", 0},                   // a lone separator is a number
                    AcceptedCase{"5,", 5}, AcceptedCase{",5", 0.5L}, AcceptedCase{"-,", 0}, AcceptedCase{" , ", 0},
                    AcceptedCase{"1E", 1},                  // the exponent's digits may be absent
                    AcceptedCase{"1e+", 1},
                    AcceptedCase{"-5", -5}, AcceptedCase{"5,01", 5.01L},
                    AcceptedCase{"1E400", 1e400L},          // beyond 64 bits, within extended
                    AcceptedCase{"1E500", 1e500L},          // the exponent stops at 500
                    AcceptedCase{"1E-4999", 0},             // underflow is no failure
                    AcceptedCase{"0,1", 0.1L},              // one rounding, to extended
                    AcceptedCase{"000000000000000000000000001", 1}));

TEST(StrToFloat, KeepsTheSignOfZero) {
  EXPECT_TRUE(SignBit(StrToFloat("-0", kRussian)));
  EXPECT_FALSE(SignBit(StrToFloat("0", kRussian)));
}

class StrToFloatRejects : public testing::TestWithParam<const char*> {};

TEST_P(StrToFloatRejects, WithTheWholeTextInTheMessage) {
  const std::string text = GetParam();
  try {
    StrToFloat(text, kRussian);
    FAIL() << "accepted '" << text << "'";
  } catch (const EConvertError& e) {
    EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid floating point value");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StrToFloatRejects,
    testing::Values("", " ", "-", "+", "37.5", "1 000", "1\u00A0000", "abc", "3,7,1", "\t37",
                    "37\t", "E5", "--5", "5-", "0x10", "inf", "nan", "1,5E2,5", ", ,",
                    "1E5000",   // the exponent stops at 500 and leaves a 0 behind
                    "1E-5000",
                    "1E4999",   // beyond the extended range
                    "١٢"));     // digits of another script

// what() ends at a NUL byte; the failure still carries the whole text.
TEST(StrToFloat, KeepsATextWithNulBytesWholeInTheMessage) {
  const std::string text("3\0" "7,5\0", 6);
  try {
    StrToFloat(text, kRussian);
    FAIL() << "accepted a text with NUL bytes";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'" + text + "' is not a valid floating point value");
    EXPECT_STREQ(e.what(), "'3");
  }
}

// The sentence that the other tests take from the core, here as the programs show it.
TEST(StrToFloat, NamesTheTextThatIsNotANumber) {
  EXPECT_EQ(NotAFloatMessage("abc"), "'abc' is not a valid floating point value");
  EXPECT_EQ(NotAFloatMessage(std::string("a\0b", 3)), std::string("'a\0b' is not a valid floating point value", 41));
}

TEST(StrToFloat, FollowsTheDecimalSeparatorOfTheSettings) {
  EXPECT_EQ(StrToFloat("37.5", kEnglish), 37.5L);
  EXPECT_THROW(StrToFloat("37,5", kEnglish), EConvertError);
  // A separator of more than one byte in UTF-8.
  EXPECT_EQ(StrToFloat("2\u066B5", TFormatSettings{"\u066B", ""}), 2.5L);
  EXPECT_THROW(StrToFloat("2,5", TFormatSettings{"\u066B", ""}), EConvertError);
}

// Short texts are converted without the C library, by one exact multiplication or division;
// on both sides of that shortcut's limits (19 digits, 10^27) the value must be strtold's.
TEST(StrToFloat, GivesTheCorrectlyRoundedValueOnBothSidesOfItsShortcut) {
  std::mt19937_64 random(1221);
  for (const int digits : {1, 2, 17, 18, 19, 20, 21}) {
    for (int scale = -29; scale <= 29; ++scale) {
      for (int i = 0; i < 40; ++i) {
        std::string significand = std::to_string(random() % 9 + 1);
        while (static_cast<int>(significand.size()) < digits) significand += std::to_string(random() % 10);
        if (i == 0) significand.back() = '5';  // 9999...5 and the like, near a tie
        for (const int point : {0, digits / 2}) {
          std::string text = significand;
          if (point > 0) text.insert(point, ",");
          text += "E" + std::to_string(scale);
          std::string decimal = text;
          if (point > 0) decimal[point] = '.';
          const Extended expected = std::strtold(decimal.c_str(), nullptr);
          ASSERT_EQ(StrToFloat(text, kRussian), expected) << text;
          ASSERT_EQ(StrToFloat("-" + text, kRussian), -expected) << text;
        }
      }
    }
  }
  EXPECT_TRUE(SignBit(StrToFloat("-0,000", kRussian)));
  EXPECT_EQ(StrToFloat("18446744073709551615", kRussian), 18446744073709551615.0L);  // 2^64 - 1
  EXPECT_EQ(StrToFloat("9999999999999999999E27", kRussian), 9999999999999999999e27L);
}

// A long text is read correctly rounded too. glibc's strtold misrounds some exact texts of
// subnormals thousands of digits long: the 12,000 significant digits of k + 3/4 units of the
// smallest subnormal, with this k, it reads as k units instead of k + 1.
TEST(StrToFloat, ReadsAVeryLongTextOfASubnormalCorrectlyRounded) {
  const std::uint64_t k = 6343643079317249844u;
  mpfr_t exact;
  mpfr_init2(exact, 70);
  mpfr_set_uj(exact, k, MPFR_RNDN);  // (4k + 3) x 2^-16447, exact in 70 bits
  mpfr_mul_2ui(exact, exact, 2, MPFR_RNDN);
  mpfr_add_ui(exact, exact, 3, MPFR_RNDN);
  mpfr_div_2ui(exact, exact, 16447, MPFR_RNDN);
  std::string digits(12002, '\0');
  mpfr_exp_t exponent = 0;
  mpfr_get_str(digits.data(), &exponent, 10, 12000, exact, MPFR_RNDN);
  mpfr_clear(exact);
  digits.resize(std::strlen(digits.c_str()));
  // 0.digits x 10^exponent, as a student could type it: "0," and the fraction's digits
  const std::string text = "0," + std::string(static_cast<std::size_t>(-exponent), '0') + digits;

  Extended expected = Extended(k + 1);  // units of 2^-16445, by exact halvings
  for (int i = 0; i < 16; ++i) expected = expected / Extended(std::ldexp(1.0, 1000));
  expected = expected / Extended(std::ldexp(1.0, 445));
  EXPECT_EQ(StrToFloat(text, kRussian), expected);
}

}  // namespace
}  // namespace physlabs
