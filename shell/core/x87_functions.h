// Natural logarithm and exponential of an x87 extended value, correctly rounded to the 80-bit
// format (nearest, ties to even, its exponent range and subnormals), computed with MPFR.
// The C library's logl and expl use the x87 unit's own approximations, whose last bits differ
// between processors; these give the same bits on every machine, as PortableExtended's do.
#pragma once

namespace physlabs {

long double CorrectlyRoundedLog(long double x);
long double CorrectlyRoundedExp(long double x);

}  // namespace physlabs
