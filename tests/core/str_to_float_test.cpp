#include <gtest/gtest.h>

#include <cmath>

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
  EXPECT_TRUE(std::signbit(StrToFloat("-0", kRussian)));
  EXPECT_FALSE(std::signbit(StrToFloat("0", kRussian)));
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

TEST(StrToFloat, FollowsTheDecimalSeparatorOfTheSettings) {
  EXPECT_EQ(StrToFloat("37.5", kEnglish), 37.5L);
  EXPECT_THROW(StrToFloat("37,5", kEnglish), EConvertError);
  // A separator of more than one byte in UTF-8.
  EXPECT_EQ(StrToFloat("2\u066B5", TFormatSettings{"\u066B", ""}), 2.5L);
  EXPECT_THROW(StrToFloat("2,5", TFormatSettings{"\u066B", ""}), EConvertError);
}

}  // namespace
}  // namespace physlabs
