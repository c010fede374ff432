// SPDX-License-Identifier: GPL-3.0-or-later
#include "x87_functions.h"

#include <cmath>

#include "mpfr_x87_range.h"
#include "x87_format.h"

namespace physlabs {
namespace {

// One correctly rounded result: `compute(result)` writes it at 64 bits and returns MPFR's
// ternary value, which the subnormal rounding needs.
template <class Compute>
long double RoundedToX87(Compute compute) {
  const MpfrX87Range range;
  mpfr_t result;
  mpfr_init2(result, x87::kSignificandBits);
  const int ternary = compute(result);
  mpfr_subnormalize(result, ternary, MPFR_RNDN);  // one rounding, also into the subnormals
  const long double value = mpfr_get_ld(result, MPFR_RNDN);  // exact
  mpfr_clear(result);
  return value;
}

template <class Function>
long double FunctionRoundedToX87(long double x, Function function) {
  return RoundedToX87([&](mpfr_ptr result) {
    mpfr_t argument;
    mpfr_init2(argument, x87::kSignificandBits);
    mpfr_set_ld(argument, x, MPFR_RNDN);  // exact: the same 64-bit significand
    const int ternary = function(result, argument, MPFR_RNDN);
    mpfr_clear(argument);
    return ternary;
  });
}

}  // namespace

long double CorrectlyRoundedLog(long double x) { return FunctionRoundedToX87(x, mpfr_log); }

long double CorrectlyRoundedExp(long double x) { return FunctionRoundedToX87(x, mpfr_exp); }

std::optional<long double> CorrectlyRoundedFromDecimal(const char* text) {
  const long double value = RoundedToX87(
      [text](mpfr_ptr result) { return mpfr_strtofr(result, text, nullptr, 10, MPFR_RNDN); });
  if (std::isinf(value)) return std::nullopt;
  return value;
}

}  // namespace physlabs
