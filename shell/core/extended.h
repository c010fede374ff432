// The extended-precision type of the tables: the x87 80-bit format (64-bit significand,
// 15-bit exponent). Every intermediate result of the labs is formed in it; only the values
// that a lab stores are rounded to 64 bits, through StoreDouble.
#pragma once

#include <cfloat>

namespace physlabs {

using Extended = long double;

static_assert(LDBL_MANT_DIG == 64, "Extended must be the x87 80-bit format (GCC on x86-64)");
static_assert(DBL_MANT_DIG == 53, "double must be the IEEE 754 64-bit format");

// Rounds an extended value to the nearest 64-bit value, as storing it does.
// Raises EOverflow ("Floating point overflow") when a finite value rounds beyond the 64-bit
// range; infinities and NaNs pass unchanged, underflow to a subnormal or zero is silent.
double StoreDouble(Extended value);

// The result of an extended operation on finite operands, as the x87 unit gives it with its
// overflow failure on: a result beyond the extended range (about 1.19E4932) raises EOverflow.
Extended CheckedExtended(Extended result);

}  // namespace physlabs
