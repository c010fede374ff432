// SPDX-License-Identifier: GPL-3.0-or-later
// MPFR set to the x87 format's exponent range for one computation.
#pragma once

#include <stdint.h>  // before mpfr.h, which declares its intmax_t functions only after it

#include <mpfr.h>

namespace physlabs {

// While it lives, MPFR computes on this thread in the x87 format's exponent range; when it
// goes, the thread's previous range is back, so that any other MPFR computation of the thread
// keeps its own. The first one on a thread also has MPFR's per-thread caches of constants
// released when the thread ends.
class MpfrX87Range {
 public:
  MpfrX87Range() noexcept;
  ~MpfrX87Range();
  MpfrX87Range(const MpfrX87Range&) = delete;
  MpfrX87Range& operator=(const MpfrX87Range&) = delete;

 private:
  const mpfr_exp_t savedMin_;
  const mpfr_exp_t savedMax_;
};

}  // namespace physlabs
