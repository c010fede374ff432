# SPDX-License-Identifier: GPL-3.0-or-later
# The suite's AppStream metainfo, for software centres: one component, every lab program.
if(PHYSLABS_UI)
  set(metainfo ${CMAKE_BINARY_DIR}/org.physlabs.physlabs.metainfo.xml)
  # Each program's desktop entry and command, from the list of labs.
  set(PHYSLABS_LAUNCHABLES "")
  set(PHYSLABS_BINARIES "")
  foreach(lab IN LISTS PHYSLABS_LABS)
    string(APPEND PHYSLABS_LAUNCHABLES
           "  <launchable type=\"desktop-id\">physlabs-${lab}.desktop</launchable>\n")
    string(APPEND PHYSLABS_BINARIES "    <binary>physlabs-${lab}</binary>\n")
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/physlabs.metainfo.xml.in ${metainfo} @ONLY)
  install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
