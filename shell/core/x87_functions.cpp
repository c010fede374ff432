// SPDX-License-Identifier: GPL-3.0-or-later
#include "x87_functions.h"

#include <cmath>

#include <mpfr.h>

namespace physlabs {
namespace {

// The x87 format's exponent range in MPFR's terms (|x| = m x 2^e, 1/2 <= m < 1): the largest
// finite value is below 2^16384, the smallest subnormal is 2^-16445.
constexpr mpfr_exp_t kMinExponent = -16444;
constexpr mpfr_exp_t kMaxExponent = 16384;
constexpr mpfr_prec_t kSignificandBits = 64;

// MPFR keeps caches of its constants per thread; they are released when the thread ends.
struct ThreadCaches {
  ~ThreadCaches() { mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); }
};

// One correctly rounded result: `compute(result)` writes it at 64 bits and returns MPFR's
// ternary value, which the subnormal rounding needs.
template <class Compute>
long double RoundedToX87(Compute compute) {
  thread_local ThreadCaches caches;
  (void)caches;
  // The range is MPFR's per-thread setting; whoever else computes with MPFR keeps his own.
  const mpfr_exp_t savedMin = mpfr_get_emin();
  const mpfr_exp_t savedMax = mpfr_get_emax();
  mpfr_set_emin(kMinExponent);
  mpfr_set_emax(kMaxExponent);
  mpfr_t result;
  mpfr_init2(result, kSignificandBits);
  const int ternary = compute(result);
  mpfr_subnormalize(result, ternary, MPFR_RNDN);  // one rounding, also into the subnormals
  const long double value = mpfr_get_ld(result, MPFR_RNDN);  // exact
  mpfr_clear(result);
  mpfr_set_emin(savedMin);
  mpfr_set_emax(savedMax);
  return value;
}

template <class Function>
long double FunctionRoundedToX87(long double x, Function function) {
  return RoundedToX87([&](mpfr_ptr result) {
    mpfr_t argument;
    mpfr_init2(argument, kSignificandBits);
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
