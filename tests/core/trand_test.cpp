// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "trand.h"

namespace physlabs {
namespace {

TEST(TRand, StartsFromSeedOneWithOneDrawDiscarded) {
  TRand rand(1);
  EXPECT_EQ(rand.Next(), 346);
  EXPECT_EQ(rand.Seed(), 22695478u);
  EXPECT_EQ(TRand::AtStartup(), rand);
}

TEST(TRand, GivesTheFixedSequenceThatEveryTableIsMadeOf) {
  const int expected[] = {130,   10982, 1090,  11656, 7117,  17595, 6415,  22948, 31126, 9004,
                          14558, 3571,  22879, 18492, 1360,  5412,  26721, 22463, 25047, 27119};
  TRand rand = TRand::AtStartup();
  for (const int value : expected) EXPECT_EQ(rand.Next(), value);
}

// From the largest seed: (2^32 - 1) x 22695477 + 1 = 1 - 22695477 (mod 2^32) = 0xFEA5B1CC, whose
// bits 16..31 are 0xFEA5; bit 31 is dropped, so the draw is 0x7EA5 = 32421.
TEST(TRand, WrapsModulo2To32AndKeepsFifteenBits) {
  TRand rand(0xFFFFFFFFu);
  EXPECT_EQ(rand.Next(), 32421);
  EXPECT_EQ(rand.Seed(), 0xFEA5B1CCu);
}

}  // namespace
}  // namespace physlabs
