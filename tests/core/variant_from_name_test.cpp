// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "variant_from_name.h"

namespace physlabs {
namespace {

// The example of the prompt, byte by byte in Windows-1251 (signed): И -56, в -30, а -32, н -19,
// о -18, в -30, the blank 32, А -64, л -21, е -27, к -22, с -15, а -32, н -19, д -28, р -16.
TEST(VariantFromName, ReadsTheExampleAsItsWindows1251Bytes) {
  EXPECT_EQ(ToWindows1251("Иванов Александр"),
            "\xC8\xE2\xE0\xED\xEE\xE2 \xC0\xEB\xE5\xEA\xF1\xE0\xED\xE4\xF0");
  EXPECT_EQ(VariantFromName("Иванов Александр"), 39);  // -397 / 10, the sign dropped
}

struct NameCase {
  const char* text;
  int k;  // the signed byte sum, worked out by hand, over ten, its fraction dropped
};

class VariantFromNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(VariantFromNameTest, SumsSignedWindows1251BytesAndTakesATenth) {
  EXPECT_EQ(VariantFromName(GetParam().text), GetParam().k);
}

INSTANTIATE_TEST_SUITE_P(
    Names, VariantFromNameTest,
    testing::Values(NameCase{"ИВАНОВ АЛЕКСАНДР", 81},  // sum -813: capitals count differently
                    NameCase{"Сидоров", 18},             // -181
                    NameCase{"Ёлкин Иван", 27},          // -279: Ё is 0xA8, outside А..я
                    NameCase{"Ivanov", 62},              // 627: Latin letters count positive
                    NameCase{"Smirnova Anna", 126},      // 1261
                    NameCase{"я", 0},                    // -1: -0.1 truncates to 0
                    NameCase{"A", 6},                    // 65
                    NameCase{"", 0},
                    NameCase{" Иванов Александр", 36},  // -365: blanks count, +32 each
                    NameCase{"Ivanov Иван", 52},         // 522
                    NameCase{"Ivanov Aleksandr", 157}));  // 1576

// The nearest double to 0.1 is above a tenth, so a multiple of 10 never falls just short.
TEST(VariantFromName, MultiplesOfTenGiveExactlyATenth) {
  EXPECT_EQ(VariantFromName(std::string(100, 'z')), 1220);  // 12200
  EXPECT_EQ(VariantFromName("FFFFFFFFFF"), 70);              // 700
  EXPECT_EQ(VariantFromName("\x1E"), 3);                     // 30
}

// Characters that Windows-1251 cannot represent reach the sum as "?" (63), one per character,
// whatever their length in UTF-8; so does every byte of malformed UTF-8.
TEST(VariantFromName, CountsUnrepresentableCharactersAsQuestionMarks) {
  EXPECT_EQ(ToWindows1251("é"), "?");
  EXPECT_EQ(ToWindows1251("中文"), "??");
  EXPECT_EQ(ToWindows1251("a😀b"), "a?b");
  EXPECT_EQ(ToWindows1251("\xFF\xC0"), "??");                // malformed bytes
  EXPECT_EQ(ToWindows1251("Я\xE2\x82"), "\xDF??");          // a sequence cut off at the end
  EXPECT_EQ(ToWindows1251("\xED\xA0\x80"), "???");           // an encoded surrogate
  EXPECT_EQ(ToWindows1251("№ €"), "\xB9 \x88");              // both exist in Windows-1251
  EXPECT_EQ(VariantFromName("é"), 6);                        // 63 / 10
}

// The tag characters U+E0000 to U+E007F count nothing at all, as in the C library the
// variants were first computed with: the flag of Scotland is its black flag alone.
TEST(VariantFromName, LeavesOutTagCharacters) {
  EXPECT_EQ(ToWindows1251("a\U000E0041\U000E007Fb"), "ab");
  EXPECT_EQ(ToWindows1251("\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"), "?");
  EXPECT_EQ(ToWindows1251("\U000DFFFF\U000E0080"), "??");  // the neighbours are characters
}

TEST(VariantFromName, TakesControlCharactersAndNulAsTheirBytes) {
  EXPECT_EQ(ToWindows1251(std::string("a\0b\n", 4)), std::string("a\0b\n", 4));
  EXPECT_EQ(VariantFromName(std::string(20, '\n')), 20);
}

}  // namespace
}  // namespace physlabs
