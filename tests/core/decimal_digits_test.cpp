// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "decimal_digits.h"

namespace physlabs {
namespace {

// An extended value from its bits: sign, biased 15-bit exponent and the 64-bit significand
// with its explicit integer bit.
Extended FromBits(bool negative, std::uint16_t biasedExponent, std::uint64_t significand) {
  unsigned char bytes[sizeof(Extended)] = {};
  std::memcpy(bytes, &significand, 8);
  const std::uint16_t top = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biasedExponent);
  std::memcpy(bytes + 8, &top, 2);
  Extended value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

void ExpectSameDigits(Extended value) {
  const DecimalDigits fast = EighteenDigitsOf(value);
  const DecimalDigits reference = EighteenDigitsByPrintf(value);
  ASSERT_EQ(fast.Digits, reference.Digits) << std::hexfloat << value;
  ASSERT_EQ(fast.Exponent, reference.Exponent) << std::hexfloat << value;
  ASSERT_EQ(fast.Negative, reference.Negative) << std::hexfloat << value;
}

// The 128-bit shortcut must give printf's digits for every value it takes, ties included.
TEST(EighteenDigitsOf, AgreesWithTheCLibraryOnRandomExtendedValues) {
  std::mt19937_64 random(20261221);
  for (int i = 0; i < 200000; ++i) {
    // Exponents around the decimal range the tables use, where the shortcut works.
    const auto exponent = static_cast<std::uint16_t>(16383 - 80 + random() % 200);
    ExpectSameDigits(FromBits(random() & 1, exponent, random() | (1ull << 63)));
  }
}

TEST(EighteenDigitsOf, AgreesWithTheCLibraryOnWidenedDoublesAndShortDecimals) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> uniform(-1e6, 1e6);
  for (int i = 0; i < 100000; ++i) ExpectSameDigits(uniform(random));
  for (int n = -2000000; n <= 2000000; n += 7) ExpectSameDigits(n * 0.01);  // 39.02 and its kind
  for (int k = 0; k < 10000; ++k) ExpectSameDigits(k + 0.1 * (k % 9));
}

TEST(EighteenDigitsOf, AgreesWithTheCLibraryAtItsBoundaries) {
  for (int p = -40; p <= 40; ++p) {
    const Extended power = std::pow(10.0L, p);
    ExpectSameDigits(power);
    ExpectSameDigits(std::nextafter(power, 0.0L));
    ExpectSameDigits(std::nextafter(power, 1e4000L));
  }
  // Ties at the 18th digit: an integer of 19 digits ending in 5 is exact in 64 bits.
  ExpectSameDigits(1000000000000000005.0L);
  ExpectSameDigits(1000000000000000015.0L);
  ExpectSameDigits(9999999999999999995.0L);  // rounds up into a 19th digit
  ExpectSameDigits(0.5L);
  ExpectSameDigits(std::ldexp(1.0L, 127));
  ExpectSameDigits(std::ldexp(1.0L, -128));
  ExpectSameDigits(1e4932L);          // beyond the shortcut: through printf
  ExpectSameDigits(1e-4940L);         // a subnormal
  ExpectSameDigits(-0.0L);
}

// Exponent 0 with the integer bit set is worth what the same bits are worth with exponent 1;
// read as a denormal it lost a factor of 3 in 1.5 x 2^-16382 (5,04E-4932 printed as 1,68E-4932).
TEST(EighteenDigitsOf, ReadsAPseudoDenormalAsTheNormalNumberOfTheSameValue) {
  for (const std::uint64_t significand : {0x8000000000000000ull, 0xC000000000000000ull, ~0ull}) {
    const Extended pseudo = FromBits(true, 0, significand);
    const DecimalDigits normal = EighteenDigitsByPrintf(FromBits(true, 1, significand));
    for (const DecimalDigits& digits : {EighteenDigitsOf(pseudo), EighteenDigitsByPrintf(pseudo)}) {
      EXPECT_EQ(digits.Digits, normal.Digits) << std::hex << significand;
      EXPECT_EQ(digits.Exponent, normal.Exponent) << std::hex << significand;
      EXPECT_TRUE(digits.Negative);
    }
  }
  EXPECT_EQ(EighteenDigitsOf(FromBits(false, 0, 0xC000000000000000ull)).Digits, "504315471466814026");
}

}  // namespace
}  // namespace physlabs
