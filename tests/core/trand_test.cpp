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

TEST(TRand, WrapsModulo2To32AndKeepsFifteenBits) {
  TRand rand(0xFFFFFFFFu);
  const std::uint32_t next = 0xFFFFFFFFu * 22695477u + 1u;
  EXPECT_EQ(rand.Next(), static_cast<int>((next >> 16) & 0x7FFF));
  EXPECT_EQ(rand.Seed(), next);
}

}  // namespace
}  // namespace physlabs
