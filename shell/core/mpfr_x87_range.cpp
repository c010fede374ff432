// SPDX-License-Identifier: GPL-3.0-or-later
#include "mpfr_x87_range.h"

#include "x87_format.h"

namespace physlabs {
namespace {

// Saves the thread's MPFR exponent range, sets the x87 one and restores the saved range on
// destruction, so nested objects unwind correctly in reverse order of construction.
struct ThreadCaches {
  ~ThreadCaches() { mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); }
};

}  // namespace

MpfrX87Range::MpfrX87Range() noexcept : savedMin_(mpfr_get_emin()), savedMax_(mpfr_get_emax()) {
  thread_local ThreadCaches caches;
  (void)caches;
  mpfr_set_emin(x87::kMpfrMinExponent);
  mpfr_set_emax(x87::kMpfrMaxExponent);
}

MpfrX87Range::~MpfrX87Range() {
  mpfr_set_emin(savedMin_);
  mpfr_set_emax(savedMax_);
}

}  // namespace physlabs
