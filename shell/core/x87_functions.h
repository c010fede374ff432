// SPDX-License-Identifier: GPL-3.0-or-later
// Natural logarithm and exponential of an x87 extended value, and the reading of a decimal
// text, correctly rounded to the 80-bit format (nearest, ties to even, its exponent range and
// subnormals), computed with MPFR. The C library's logl and expl use the x87 unit's own
// approximations, whose last bits differ between processors, and its strtold misrounds some
// very long texts of subnormals; these give the same bits on every machine, as
// PortableExtended's do.
#pragma once

#include <optional>

namespace physlabs {

long double CorrectlyRoundedLog(long double x);
long double CorrectlyRoundedExp(long double x);

// "[-]digits[e[-]digits]" in the C locale; nothing when the value is beyond the largest finite
// one (a value below the smallest subnormal reads as zero).
std::optional<long double> CorrectlyRoundedFromDecimal(const char* text);

}  // namespace physlabs
