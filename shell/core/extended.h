// SPDX-License-Identifier: GPL-3.0-or-later
// The extended-precision type of the tables: the x87 80-bit format (64-bit significand,
// 15-bit exponent). Every intermediate result of the labs is formed in it; only the values
// that a lab stores are rounded to 64 bits, through StoreDouble.
//
// Two implementations with the same results to the last bit, chosen when the project is
// configured: the compiler's long double where it is this format (GCC on x86-64), and
// PortableExtended (MPFR) everywhere else or when PHYSLABS_PORTABLE_EXTENDED is on. The labs
// use only what both provide: the arithmetic operators and comparisons, conversions from
// integers and doubles, static_cast to double and to integers, and the functions below.
// ExtendedFromDecimal reads "[-]digits[e[-]digits]" correctly rounded, nothing when the value
// is beyond the largest finite one.
#pragma once

#include <cfloat>
#include <optional>

#if PHYSLABS_PORTABLE_EXTENDED
#include "portable_extended.h"
#else
#include <cmath>

#include "x87_functions.h"
#endif

namespace physlabs {

static_assert(DBL_MANT_DIG == 53, "double must be the IEEE 754 64-bit format");

#if PHYSLABS_PORTABLE_EXTENDED

using Extended = PortableExtended;

inline std::optional<Extended> ExtendedFromDecimal(const char* text) {
  return PortableExtended::FromDecimal(text);
}

#else

using Extended = long double;

static_assert(LDBL_MANT_DIG == 64, "Extended must be the x87 80-bit format (GCC on x86-64)");

// The functions that PortableExtended provides too; Log and Exp correctly rounded, as there.
inline Extended Abs(Extended x) { return std::fabs(x); }
inline Extended Log(Extended x) { return CorrectlyRoundedLog(x); }
inline Extended Exp(Extended x) { return CorrectlyRoundedExp(x); }
inline bool IsInf(Extended x) { return std::isinf(x); }
inline bool IsNaN(Extended x) { return std::isnan(x); }
inline bool IsFinite(Extended x) { return std::isfinite(x); }
inline bool SignBit(Extended x) { return std::signbit(x); }
inline std::optional<Extended> ExtendedFromDecimal(const char* text) {
  return CorrectlyRoundedFromDecimal(text);
}

#endif

// Rounds an extended value to the nearest 64-bit value, as storing it does.
// Raises EOverflow ("Floating point overflow") when a finite value rounds beyond the 64-bit
// range; infinities and NaNs pass unchanged, underflow to a subnormal or zero is silent.
double StoreDouble(Extended value);

// The result of an extended operation on finite operands, as the x87 unit gives it with its
// overflow failure on: a result beyond the extended range (about 1.19E4932) raises EOverflow.
Extended CheckedExtended(Extended result);

}  // namespace physlabs
