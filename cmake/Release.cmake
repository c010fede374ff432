# SPDX-License-Identifier: GPL-3.0-or-later
# The suite's release has one home, the first entry of debian/changelog: its version (without
# the suffix of a binNMU +b1, an NMU, a stable update or a backport ~bpo12+1), which is
# labkey's and the packages', its date and whether it is released yet (UNRELEASED: not yet).
# Included before project(), which takes the version.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog physlabs_changelog)
list(GET physlabs_changelog 0 physlabs_head)
if(NOT physlabs_head MATCHES "^physlabs \\(([0-9]+(\\.[0-9]+)*)[^)]*\\) ([A-Za-z-]+);")
  message(FATAL_ERROR "debian/changelog does not begin with an entry of physlabs: ${physlabs_head}")
endif()
set(PHYSLABS_RELEASE_VERSION ${CMAKE_MATCH_1})
if(CMAKE_MATCH_3 STREQUAL "UNRELEASED")
  set(PHYSLABS_RELEASE_TYPE development)
else()
  set(PHYSLABS_RELEASE_TYPE stable)
endif()
# The entry's trailer " -- NAME <ADDRESS>  Sun, 03 Jan 2027 12:00:00 +0000", as YYYY-MM-DD.
foreach(line IN LISTS physlabs_changelog)
  if(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(physlabs_year ${CMAKE_MATCH_3})
    math(EXPR physlabs_day "${CMAKE_MATCH_1}")
    set(physlabs_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND physlabs_months ${CMAKE_MATCH_2} physlabs_month)
    math(EXPR physlabs_month "${physlabs_month} + 1")
    string(REGEX REPLACE "^([0-9])$" "0\\1" physlabs_month ${physlabs_month})
    string(REGEX REPLACE "^([0-9])$" "0\\1" physlabs_day ${physlabs_day})
    set(PHYSLABS_RELEASE_DATE ${physlabs_year}-${physlabs_month}-${physlabs_day})
    break()
  endif()
endforeach()
if(NOT PHYSLABS_RELEASE_DATE)
  message(FATAL_ERROR "debian/changelog's first entry has no trailer with its date")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
