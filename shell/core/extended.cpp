#include "extended.h"

#include <cmath>

#include "exceptions.h"

namespace physlabs {

double StoreDouble(Extended value) {
  const double stored = static_cast<double>(value);  // rounds to nearest, ties to even
  if (std::isinf(stored) && std::isfinite(value)) throw EOverflow();
  return stored;
}

Extended CheckedExtended(Extended result) {
  if (std::isinf(result)) throw EOverflow();
  return result;
}

}  // namespace physlabs
