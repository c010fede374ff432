# SPDX-License-Identifier: GPL-3.0-or-later
# Which implementation of the extended type the core gets: the compiler's long double where it
# is the x87 80-bit format, else PortableExtended on MPFR. PHYSLABS_PORTABLE_EXTENDED=ON forces
# the portable one (it runs on x86-64 too, where both can be compared).
set(portable_extended_help "Compute the x87 extended format with MPFR instead of long double")
option(PHYSLABS_PORTABLE_EXTENDED "${portable_extended_help}" OFF)

include(CheckCXXSourceCompiles)
check_cxx_source_compiles([=[
#include <cfloat>
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381,
              "not the x87 80-bit format");
int main() { return 0; }
]=] PHYSLABS_LONG_DOUBLE_IS_X87)

if(NOT PHYSLABS_LONG_DOUBLE_IS_X87 AND NOT PHYSLABS_PORTABLE_EXTENDED)
  message(STATUS "long double is not the x87 80-bit format: the portable extended type is used")
  set(PHYSLABS_PORTABLE_EXTENDED ON CACHE BOOL "${portable_extended_help}" FORCE)
endif()

# MPFR: the portable type's arithmetic, and the correctly rounded ln and exp of both types.
find_path(MPFR_INCLUDE_DIR mpfr.h REQUIRED)
find_library(MPFR_LIBRARY mpfr REQUIRED)
find_library(GMP_LIBRARY gmp REQUIRED)
add_library(MPFR::MPFR UNKNOWN IMPORTED)
set_target_properties(MPFR::MPFR PROPERTIES
  IMPORTED_LOCATION ${MPFR_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${MPFR_INCLUDE_DIR}
  INTERFACE_LINK_LIBRARIES ${GMP_LIBRARY})
