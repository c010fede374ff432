// SPDX-License-Identifier: GPL-3.0-or-later
// The programs' one pseudo-random generator: a linear congruential generator modulo 2^32.
// Its sequence is part of every table, so it never changes and is never seeded from the clock.
#pragma once

#include <cstdint>

namespace physlabs {

class TRand {
 public:
  explicit TRand(std::uint32_t seed) : seed_(seed) {}

  // The state in which a program starts: seeded with 1, one draw (346) discarded.
  // The first draws from it are 130, 10982, 1090, 11656, 7117, ...
  static TRand AtStartup() {
    TRand rand(1);
    rand.Next();
    return rand;
  }

  // seed = seed x 22695477 + 1 (mod 2^32); returns bits 16..30 of the new seed: 0..32767.
  int Next() {
    seed_ = seed_ * 22695477u + 1u;
    return static_cast<int>((seed_ >> 16) & 0x7FFFu);
  }

  std::uint32_t Seed() const { return seed_; }

  friend bool operator==(const TRand&, const TRand&) = default;

 private:
  std::uint32_t seed_;
};

}  // namespace physlabs
