// SPDX-License-Identifier: GPL-3.0-or-later
// PortableExtended against the x87 format itself: its limits, its subnormals and its rounding,
// on every processor (these are the cases where an emulation of the format goes wrong first).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>

#include "exceptions.h"
#include "extended.h"
#include "portable_extended.h"

namespace physlabs {
namespace {

using X = PortableExtended;
using Encoding = X::Encoding;

// 2^exponent, exactly (every factor below is a power of two inside the range).
X Pow2(int exponent) {
  X result = 1;
  // Each step halves or doubles a number with a single significant bit, so no step rounds while
  // the power stays in range: -16445 to 16383. One step further down, 2^-16446 is a tie that goes
  // to zero.
  const X step = exponent < 0 ? X(0.5) : X(2);
  for (int i = 0; i < std::abs(exponent); ++i) result = result * step;
  return result;
}

// significand x 2^exponent for a significand of up to 64 bits.
X Scaled(std::uint64_t significand, int exponent) { return X(significand) * Pow2(exponent); }

// The value is significand x 2^(biasedExponent - 16383 - 63), so Enc(0x3fff, 2^63) is 1. A biased
// exponent of 0 uses the scale of exponent 1, which makes Enc(0, n) equal to n x 2^-16445.
Encoding Enc(std::uint16_t biasedExponent, std::uint64_t significand, bool negative = false) {
  return {.Negative = negative, .BiasedExponent = biasedExponent, .Significand = significand};
}

constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};
// The format stores the leading bit of the significand instead of implying it. Normal numbers have
// it set, so a 64-bit significand below this value goes with a biased exponent of 0.
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

TEST(PortableExtendedFormat, HasTheLimitsOfTheX87Format) {
  const X max = std::numeric_limits<X>::max();
  EXPECT_EQ(max.Encode(), Enc(0x7ffe, kAllOnes));
  // The same number by value: 64 one bits x 2^16320, which checks Encode against the arithmetic.
  EXPECT_EQ(max, Scaled(kAllOnes, 16384 - 64));
  EXPECT_EQ(std::numeric_limits<X>::min().Encode(), Enc(1, kIntegerBit));
  EXPECT_EQ(std::numeric_limits<X>::denorm_min().Encode(), Enc(0, 1));
  EXPECT_EQ(std::numeric_limits<X>::denorm_min(), Pow2(-16445));
  EXPECT_EQ(std::numeric_limits<X>::epsilon(), Pow2(-63));
  EXPECT_EQ(X(1).Encode(), Enc(0x3fff, kIntegerBit));
  // 2.5 = 1.25 x 2^1: the biased exponent is 16383 + 1 = 0x4000 and the significand 1.25 x 2^63 =
  // 0xa000000000000000.
  EXPECT_EQ(X(-2.5).Encode(), Enc(0x4000, 0xa000000000000000ull, true));
  EXPECT_EQ(std::numeric_limits<X>::infinity().Encode(), Enc(0x7fff, kIntegerBit));
  EXPECT_EQ(X().Encode(), Enc(0, 0));
  // Compared as encodings, because -0 == 0 would hide a lost sign.
  EXPECT_EQ((-X()).Encode(), Enc(0, 0, true));
}

TEST(PortableExtendedFormat, OverflowsAtHalfAnUnitAboveTheLargestValue) {
  const X max = std::numeric_limits<X>::max();
  // The last bit of max weighs 2^16320, so 2^16319 is half of it.
  const X halfUnit = Pow2(16384 - 65);
  EXPECT_TRUE(IsInf(max + halfUnit));  // a tie: the even neighbour is 2^16384
  EXPECT_EQ(max + halfUnit * X(0.99), max);
  EXPECT_TRUE(IsInf(max * X(2)));
  EXPECT_TRUE(IsInf(-max - max));
  EXPECT_TRUE(SignBit(-max - max));
  // Halving max only lowers its exponent, so the sum comes back exactly to max without overflowing
  // on the way.
  EXPECT_EQ(max * X(0.5) + max * X(0.5), max);
}

TEST(PortableExtendedFormat, KeepsSubnormalsWithTheirShortSignificands) {
  const X tiny = std::numeric_limits<X>::denorm_min();
  const X smallestNormal = std::numeric_limits<X>::min();
  // The smallest normal number is 2^63 units of 2^-16445. Taking one unit away leaves 63 one bits
  // and clears the integer bit, and adding it again below must cross back without a gap.
  EXPECT_EQ((smallestNormal - tiny).Encode(), Enc(0, kIntegerBit - 1));  // the largest subnormal
  EXPECT_EQ((smallestNormal * X(0.5)).Encode(), Enc(0, kIntegerBit >> 1));
  EXPECT_EQ((tiny * X(3)).Encode(), Enc(0, 3));
  EXPECT_EQ((smallestNormal - tiny) + tiny, smallestNormal);
  // Subnormal results are rounded at 2^-16445, ties to even.
  const struct {
    std::uint64_t units;  // the operand in units of 2^-16445
    X factor;
    std::uint64_t expected;
  } halved[] = {{1, 0.5, 0}, {3, 0.5, 2}, {5, 0.5, 2}, {7, 0.5, 4}, {1, 0.75, 1}, {1, 0.25, 0},
                {3, 0.25, 1}, {0x7fffffffffffffffull, 0.5, 0x4000000000000000ull}};
  // units fits in 63 bits, so tiny * X(units) is exact and the product with factor is the one
  // place that rounds. Example: 5 x 0.5 = 2.5 goes to the even 2, and (2^63 - 1) x 0.5 = 2^62 -
  // 0.5 goes up to the even 2^62.
  for (const auto& c : halved) {
    EXPECT_EQ((tiny * X(c.units) * c.factor).Encode(), Enc(0, c.expected)) << c.units;
  }
  EXPECT_EQ((tiny * X(0.5)).Encode(), Enc(0, 0));
  // A result that underflows to zero keeps the sign of the product.
  EXPECT_EQ((-tiny * X(0.5)).Encode(), Enc(0, 0, true));
  EXPECT_EQ((tiny / X(3)).Encode(), Enc(0, 0));
  // The product is taken first, so two units are divided by 3: 0.67 rounds to one unit, where the
  // 0.33 above rounds to none.
  EXPECT_EQ((tiny * X(2) / X(3)).Encode(), Enc(0, 1));
}

// (1 + 2^-62)(1.5 - 3 x 2^-63) = 1.5 - 6 x 2^-126: rounded once at the subnormal's unit it is
// 1; rounded first to 64 bits (1.5) and then to the unit it would be 2.
TEST(PortableExtendedFormat, RoundsSubnormalResultsOnceNotTwice) {
  // The exponents of a and b add up to -16445, so the product of the two factors near 1 and 1.5 is
  // read directly in units of the smallest subnormal.
  const X a = Scaled((std::uint64_t{1} << 63) + 2, -63 - 8000);             // (1 + 2^-62) 2^-8000
  const X b = Scaled((std::uint64_t{3} << 62) - 3, -63 - 8445);             // (1.5 - 3 x 2^-63) 2^-8445
  EXPECT_EQ((a * b).Encode(), Enc(0, 1));
  EXPECT_EQ((-a * b).Encode(), Enc(0, 1, true));
  // Just above the tie it goes up, at the tie to even.
  EXPECT_EQ((Scaled(3, -16446 + 8000) * Pow2(-8000)).Encode(), Enc(0, 2));
  // Here the factor is 1.5 + 3 x 2^-63, which puts the product above one and a half units.
  EXPECT_EQ((Scaled((std::uint64_t{3} << 62) + 3, -63 - 8445) * a).Encode(), Enc(0, 2));
}

TEST(PortableExtendedFormat, RoundsToNearestWithTiesToEven) {
  const X one = 1;
  const X ulp = Pow2(-63);
  EXPECT_EQ(one + ulp * X(0.5), one);                      // tie, 1 is even
  // one + ulp has an odd last bit, so the tie moves up to one + 2 ulp instead of back down.
  EXPECT_EQ((one + ulp) + ulp * X(0.5), one + ulp * X(2));  // tie, to the even neighbour
  EXPECT_EQ(one + ulp * X(0.5) + Pow2(-100), one);         // first sum rounded, then the second
  // 2^-64 + 2^-100 spans 37 bits and is held exactly, so the sum lies just above the tie. In the
  // line before, the tie was already rounded to 1 and 2^-100 came too late.
  EXPECT_EQ(one + (ulp * X(0.5) + Pow2(-100)), one + ulp);
  // The rounded third is 0xaaaaaaaaaaaaaaab x 2^-65. Three times that significand is 2^65 + 1, and
  // the extra 1 is below half a unit, so the product rounds to exactly 1.
  EXPECT_EQ(X(1) / X(3) * X(3), one);
  EXPECT_EQ((X(1) / X(3)).Encode(), Enc(0x3ffd, 0xaaaaaaaaaaaaaaabull));
  EXPECT_EQ((X(2) / X(3)).Encode(), Enc(0x3ffe, 0xaaaaaaaaaaaaaaabull));
  // The double 0.1 is a little above a tenth, and times 10 it is (2^56 + 4) / 2^56. The 4 is less
  // than half a unit of a double but fits in 64 bits, where it becomes 4 x 2^7 = 0x200.
  EXPECT_EQ((X(0.1) * X(10)).Encode(), Enc(0x3fff, 0x8000000000000200ull));  // 0.1 of 64 bits x 10
  EXPECT_EQ(X(std::uint64_t{kAllOnes}).Encode(), Enc(0x403e, kAllOnes));  // 64-bit integers are exact
}

TEST(PortableExtendedFormat, FollowsIeeeForZerosInfinitiesAndNaNs) {
  const X inf = std::numeric_limits<X>::infinity();
  const X nan = std::numeric_limits<X>::quiet_NaN();
  EXPECT_FALSE(SignBit(X(1) - X(1)));
  EXPECT_TRUE(SignBit(X(-0.0) + X(-0.0)));
  EXPECT_TRUE(SignBit(X(-1) * X(0)));
  EXPECT_EQ(X(-0.0), X(0));
  EXPECT_EQ(X(1) / X(0), inf);
  EXPECT_EQ(X(-1) / X(0), -inf);
  EXPECT_EQ(X(1) / X(-0.0), -inf);
  EXPECT_TRUE(IsNaN(X(0) / X(0)));
  EXPECT_TRUE(IsNaN(inf - inf));
  EXPECT_TRUE(IsNaN(inf * X(0)));
  // NaN is unordered, so comparisons with it are false except !=. That is why results that should
  // be NaN are tested with IsNaN and not EXPECT_EQ.
  EXPECT_FALSE(nan == nan);
  EXPECT_TRUE(nan != nan);
  EXPECT_FALSE(nan < X(1) || nan > X(1) || nan <= X(1) || nan >= X(1));
  EXPECT_TRUE(IsFinite(std::numeric_limits<X>::max()));
  EXPECT_FALSE(IsFinite(inf) || IsFinite(nan));
  EXPECT_EQ(Abs(X(-3)), X(3));
  EXPECT_FALSE(SignBit(Abs(X(-0.0))));
}

TEST(PortableExtendedConversions, ToDoubleRoundToNearestEvenIncludingSubnormals) {
  const struct {
    const char* name;
    X value;
    double expected;
  } cases[] = {
      {"tie down to even", X(1) + Pow2(-53), 1.0},
      {"tie up to even", X(1) + Pow2(-53) * X(3), 1.0 + 0x1p-51},
      {"above the tie", X(1) + Pow2(-53) + Pow2(-63), 1.0 + 0x1p-52},
      {"64-bit 0.1 stays", X(0.1), 0.1},
      {"tenth of 64 bits", X(1) / X(10), 0.1},
      {"half the least double", Pow2(-1075), 0.0},
      {"above half the least", Pow2(-1075) + Pow2(-1100), 0x1p-1074},
      {"three halves of it", Pow2(-1075) * X(3), 0x1p-1073},
      {"below the double range", Pow2(-2000), 0.0},
      {"the largest double", X(DBL_MAX), DBL_MAX},
      {"just below the overflow tie", X(DBL_MAX) + Pow2(970) - Pow2(960), DBL_MAX},
      {"minus zero", X(-0.0), -0.0},
  };
  for (const auto& c : cases) {
    const double converted = static_cast<double>(c.value);
    EXPECT_EQ(converted, c.expected) << c.name;
    // The value comparison takes 0.0 and -0.0 as equal, so the sign is checked separately.
    EXPECT_EQ(std::signbit(converted), std::signbit(c.expected)) << c.name;
  }
}

TEST(PortableExtendedConversions, StoreDoubleOverflowsWhereTheRoundedValueLeavesTheRange) {
  // DBL_MAX is 2^1024 - 2^971 and half its unit is 2^970. The operand 2^1024 - 2^970 - 2^960 needs
  // exactly 64 bits, so it reaches StoreDouble unrounded and just below the tie.
  EXPECT_EQ(StoreDouble(X(DBL_MAX) + Pow2(970) - Pow2(960)), DBL_MAX);
  EXPECT_THROW(StoreDouble(X(DBL_MAX) + Pow2(970)), EOverflow);  // the tie rounds to 2^1024
  EXPECT_THROW(StoreDouble(-X(DBL_MAX) * X(2)), EOverflow);
  EXPECT_THROW(StoreDouble(std::numeric_limits<X>::max()), EOverflow);
  // Infinity and NaN that come in are passed on; EOverflow is for a finite value that becomes too
  // large for a double.
  EXPECT_EQ(StoreDouble(std::numeric_limits<X>::infinity()), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(StoreDouble(std::numeric_limits<X>::quiet_NaN())));
  EXPECT_THROW(CheckedExtended(std::numeric_limits<X>::max() * X(2)), EOverflow);
}

TEST(PortableExtendedConversions, FromDoublesAndIntegersAreExactAndToIntegersTruncate) {
  // The least subnormal double is a normal number here: 16383 - 1074 = 15309 = 0x3bcd.
  EXPECT_EQ(X(0x1p-1074).Encode(), Enc(0x3bcd, kIntegerBit));
  EXPECT_EQ(X(DBL_MAX).Encode(), Enc(0x43fe, 0xfffffffffffff800ull));
  EXPECT_EQ(X(std::int64_t{-0x7fffffffffffffff}).Encode(), Enc(0x403d, 0xfffffffffffffffeull, true));
  EXPECT_EQ(static_cast<int>(X(-2.75)), -2);
  // Rounding to nearest would give 2147483648, which an int does not hold; cutting the fraction
  // stays in range.
  EXPECT_EQ(static_cast<int>(X(2147483647.99)), 2147483647);
  EXPECT_EQ(static_cast<std::int32_t>(X(-0.5)), 0);
  EXPECT_TRUE(static_cast<bool>(X(0.5)));  // tested against zero, not truncated
  EXPECT_TRUE(static_cast<bool>(std::numeric_limits<X>::quiet_NaN()));
  EXPECT_FALSE(static_cast<bool>(X(-0.0)));
}

TEST(PortableExtendedConversions, FromDecimalRoundsOnceAndRejectsOnlyOverflow) {
  // The result can be empty, which is how overflow is reported. A number too small is not refused:
  // it becomes zero.
  const auto read = [](const std::string& text) { return X::FromDecimal(text.c_str()); };
  EXPECT_EQ(read("1e-1")->Encode(), Enc(0x3ffb, 0xcccccccccccccccdull));  // the extended 0.1
  EXPECT_EQ(*read("37"), X(37));
  EXPECT_TRUE(SignBit(*read("-0e5")));
  // 2^64 + 1 is a tie between 2^64 and 2^64 + 2: to even.
  EXPECT_EQ(*read("18446744073709551617"), Pow2(64));
  // 2^64 + 3 is a tie between 2^64 + 2, whose last bit is odd, and 2^64 + 4.
  EXPECT_EQ(*read("18446744073709551619"), Pow2(64) + X(4));
  // Just above that tie, 10^-22 decides.
  EXPECT_EQ(*read("18446744073709551617" + std::string(21, '0') + "1e-22"), Pow2(64) + X(2));
  // The extended range: 1.18973149535723176502E4932 is the largest value, about.
  EXPECT_EQ(*read("118973149535723176502e4912"), std::numeric_limits<X>::max());
  // This is 1.1897314953572317651E4932, about 8E-20 above the largest value in the leading digit's
  // scale. Half a unit there is about 3.2E-20, so it rounds out of the range.
  EXPECT_FALSE(read("11897314953572317651e4913"));
  EXPECT_FALSE(read("1e5000"));
  EXPECT_FALSE(read("-1e5000"));
  // Subnormals: 2^-16445 is about 3.6451995318824746025E-4951.
  EXPECT_EQ(read("36451995318824746025e-4970")->Encode(), Enc(0, 1));
  // 1E-4951 is 0.27 of the least subnormal and rounds to zero; 2E-4951 is 0.55 of it and rounds to
  // one unit.
  EXPECT_EQ(read("1e-4951")->Encode(), Enc(0, 0));
  EXPECT_EQ(read("2e-4951")->Encode(), Enc(0, 1));
  EXPECT_EQ(read("1e-5000")->Encode(), Enc(0, 0));
}

TEST(PortableExtendedConversions, DecimalDigitsAreCorrectlyRoundedWithTiesToEven) {
  const struct {
    X value;
    const char* digits;
    long exponent;
  } cases[] = {
      {X(std::uint64_t{1000000000000000005}), "100000000000000000", 19},  // a tie, down to even
      {X(std::uint64_t{1000000000000000015}), "100000000000000002", 19},  // a tie, up to even
      {X(std::uint64_t{1000000000000000006}), "100000000000000001", 19},
      {X(std::uint64_t{9999999999999999995u}), "100000000000000000", 20},  // carried into a new digit
      {X(0.1), "100000000000000006", 0},
      {X(1) / X(3), "333333333333333333", 0},
      {std::numeric_limits<X>::max(), "118973149535723177", 4933},
      {std::numeric_limits<X>::denorm_min(), "364519953188247460", -4950},
      {std::numeric_limits<X>::min(), "336210314311209351", -4931},
  };
  // The digits are read as 0.digits x 10^exponent, so 10^18 comes with the exponent 19 and 0.1
  // with 0. When rounding carries 9999999999999999995 to 10^19, the exponent grows to 20.
  for (const auto& c : cases) {
    long exponent = 0;
    EXPECT_EQ(X::DecimalDigitsOf(c.value, 18, exponent), c.digits) << c.value;
    EXPECT_EQ(exponent, c.exponent) << c.value;
  }
}

TEST(PortableExtendedMath, LogAndExpAreRoundedIntoTheFormat) {
  EXPECT_EQ(Log(X(1)), X(0));
  EXPECT_EQ(Exp(X(0)), X(1));
  // 64 ln 2 = 44.36 lies between 2^5 and 2^6, so the exponent is 16383 + 5 = 0x4004 and the
  // significand is that of ln 2 itself.
  EXPECT_EQ(Log(Pow2(64)).Encode(), Enc(0x4004, 0xb17217f7d1cf79acull));  // 64 ln 2
  // The logarithm of the largest value is about 11356.52. At the other end e^-11400 is under half
  // the least subnormal, while e^-11357 lies between it and the smallest normal number.
  EXPECT_TRUE(IsInf(Exp(X(11357))));                                     // beyond the range
  EXPECT_EQ(Exp(X(-11400)).Encode(), Enc(0, 0));
  EXPECT_EQ(Exp(X(-11357)).Encode().BiasedExponent, 0);  // a subnormal
  EXPECT_TRUE(IsInf(Log(X(0))) && SignBit(Log(X(0))));
}

// Each thread sets MPFR's exponent range before its first operation.
TEST(PortableExtendedMath, KeepsTheFormatInEveryThread) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  GTEST_SKIP() << "WebAssembly built without threads";
#endif
  X inThread;
  // With a wider exponent range the product would stay at 0.75 x 2^-16445; in the format it rounds
  // up to one unit. The join comes before inThread is read, so the two threads do not race for it.
  std::thread([&] { inThread = std::numeric_limits<X>::denorm_min() * X(0.75); }).join();
  EXPECT_EQ(inThread.Encode(), Enc(0, 1));
}

}  // namespace
}  // namespace physlabs
