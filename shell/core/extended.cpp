// SPDX-License-Identifier: GPL-3.0-or-later
#include "extended.h"

#include <cmath>

#include "exceptions.h"

namespace physlabs {

double StoreDouble(Extended value) {
  const double stored = static_cast<double>(value);  // rounds to nearest, ties to even
  if (std::isinf(stored) && IsFinite(value)) throw EOverflow();
  return stored;
}

Extended CheckedExtended(Extended result) {
  if (IsInf(result)) throw EOverflow();
  return result;
}

}  // namespace physlabs
