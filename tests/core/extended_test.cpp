// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "exceptions.h"
#include "extended.h"

namespace physlabs {
namespace {

// Checks the narrowing of an Extended to a double: rounding to the nearest value, silent underflow
// to zero, EOverflow for finite values out of range, and infinities and NaNs passed through. The
// last test fixes the messages of the floating point exceptions.
TEST(StoreDouble, RoundsToNearestSixtyFourBitValue) {
  EXPECT_EQ(StoreDouble(0.1L), 0.1);  // the extended 0.1 is not the 64-bit one
  EXPECT_NE(static_cast<Extended>(StoreDouble(0.1L)), 0.1L);
  // The factor adds less than half a step of a double, so the range must be judged after rounding;
  // comparing with DBL_MAX beforehand would raise here.
  EXPECT_EQ(StoreDouble(Extended{DBL_MAX} * (1 + 1e-17L)), DBL_MAX);  // rounds back into range
  EXPECT_EQ(StoreDouble(1e-400L), 0.0);  // underflow is silent
}

TEST(StoreDouble, RaisesOverflowForFiniteValuesBeyondTheRange) {
  // 1e400 is still finite as an Extended, so this is an overflow and not a passed infinity.
  EXPECT_THROW(StoreDouble(1e400L), EOverflow);
  EXPECT_THROW(StoreDouble(-1e309L), EOverflow);
}

TEST(StoreDouble, PassesInfinitiesAndNaNs) {
  const Extended inf = std::numeric_limits<Extended>::infinity();
  EXPECT_EQ(StoreDouble(inf), std::numeric_limits<double>::infinity());
  EXPECT_EQ(StoreDouble(-inf), -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(StoreDouble(std::numeric_limits<Extended>::quiet_NaN())));
}

TEST(FloatingPointFailures, CarryTheirMessages) {
  EXPECT_EQ(EOverflow().Message(), "Floating point overflow");
  EXPECT_EQ(EZeroDivide().Message(), "Floating point division by zero");
  EXPECT_EQ(EInvalidOp().Message(), "Invalid floating point operation");
}

}  // namespace
}  // namespace physlabs
