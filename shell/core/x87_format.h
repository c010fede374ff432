// SPDX-License-Identifier: GPL-3.0-or-later
// The limits of the x87 80-bit extended format, in one place for both implementations of the
// extended type and for the correctly rounded functions.
#pragma once

namespace physlabs::x87 {

inline constexpr int kSignificandBits = 64;  // the integer bit included
inline constexpr int kExponentBias = 16383;

// Binary exponents E of the values 1.f x 2^E.
inline constexpr int kMaxExponent = 16383;            // the largest finite value is below 2^16384
inline constexpr int kMinNormalExponent = -16382;     // the smallest normal value is 2^-16382
inline constexpr int kMinSubnormalExponent = -16445;  // the smallest subnormal value

// The same limits as MPFR writes a value, m x 2^e with 1/2 <= m < 1, so e = E + 1.
inline constexpr long kMpfrMinExponent = kMinSubnormalExponent + 1;  // -16444
inline constexpr long kMpfrMaxExponent = kMaxExponent + 1;           // 16384

}  // namespace physlabs::x87
