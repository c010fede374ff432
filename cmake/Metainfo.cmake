# SPDX-License-Identifier: GPL-3.0-or-later
# The suite's AppStream metainfo, for software centres: one component, the four programs.
if(PHYSLABS_UI)
  set(metainfo ${CMAKE_BINARY_DIR}/org.physlabs.physlabs.metainfo.xml)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/physlabs.metainfo.xml.in ${metainfo} @ONLY)
  install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
