// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal digits from which every number text is made.
//
// A finite value's magnitude is written as 0.d1 d2 d3 ... x 10^Exponent with d1 not zero:
//  1. the magnitude, at extended precision, is converted to exactly 18 significant decimal
//     digits, rounding to nearest;
//  2. those are cut to `kept` digits and rounded half up at the first dropped digit
//     (a dropped 5..9 adds one to the last kept digit, with carry; a carry out of the first
//     digit gives the digits "1" and raises the exponent by one);
//  3. trailing zeros are removed.
// No digit left (a negative `kept`, or rounding that left nothing) means zero.
//
//   DecimalDigitsOf(39.4, 15)      -> "394",  Exponent 2
//   DecimalDigitsOf(0.005, 0)      -> "1",    Exponent -1 (the dropped 5 rounds up)
//   DecimalDigitsOf(99999.996, 5)  -> "1",    Exponent 6
#pragma once

#include <string>

#include "extended.h"

namespace physlabs {

struct DecimalDigits {
  bool Negative = false;  // the sign of the value, even when it rounded to zero
  int Exponent = 0;       // decimal exponent e; meaningless when Digits is empty
  std::string Digits;     // "1".."9" first, no trailing zeros; empty for zero

  bool IsZero() const { return Digits.empty(); }
};

// The digits of a finite value's 18-digit rounding, before any cutting: the exponent that the
// kept count of the fixed formats depends on.
DecimalDigits EighteenDigitsOf(Extended value);

#if !PHYSLABS_PORTABLE_EXTENDED
// The same through the C library's printf ("%.17Le"), correctly rounded for every value;
// EighteenDigitsOf takes an exact shortcut through 128-bit integers where the value allows
// and agrees with this digit for digit. (PortableExtended's digits come from MPFR, correctly
// rounded too.)
DecimalDigits EighteenDigitsByPrintf(Extended value);
#endif

// Cuts 18-digit `digits` (as EighteenDigitsOf gives them) to `kept` digits, half up.
DecimalDigits RoundHalfUp(DecimalDigits digits, int kept);

// EighteenDigitsOf, then RoundHalfUp to `kept` digits.
DecimalDigits DecimalDigitsOf(Extended value, int kept);

}  // namespace physlabs
