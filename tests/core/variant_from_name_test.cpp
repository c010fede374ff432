// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "variant_from_name.h"

namespace physlabs {
namespace {

struct NameCase {
  const char* text;
  int byteSum;
  int k;
};

class VariantFromNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(VariantFromNameTest, SumsSignedWindows1251BytesAndTakesATenth) {
  const NameCase& c = GetParam();
  int sum = 0;
  for (const char byte : ToWindows1251(c.text)) sum += static_cast<signed char>(byte);
  EXPECT_EQ(sum, c.byteSum);
  EXPECT_EQ(VariantFromName(c.text), c.k);
}

INSTANTIATE_TEST_SUITE_P(
    Names, VariantFromNameTest,
    testing::Values(NameCase{"Иванов Александр", -397, 39},  // the example of the prompt
                    NameCase{"ИВАНОВ АЛЕКСАНДР", -813, 81},  // capitals count differently
                    NameCase{"Сидоров", -181, 18},
                    NameCase{"Ёлкин Иван", -279, 27},          // Ё is 0xA8, outside А..я
                    NameCase{"Ivanov", 627, 62},               // Latin letters count positive
                    NameCase{"Smirnova Anna", 1261, 126},
                    NameCase{"я", -1, 0},                      // -0.1 truncates to 0
                    NameCase{"A", 65, 6},
                    NameCase{"", 0, 0},
                    NameCase{" Иванов Александр", -365, 36},  // blanks count, +32 each
                    NameCase{"Ivanov Иван", 522, 52},
                    NameCase{"Ivanov Aleksandr", 1576, 157}));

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
