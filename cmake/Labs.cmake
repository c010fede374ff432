# SPDX-License-Identifier: GPL-3.0-or-later
# physlabs_embed(TARGET NAMESPACE FUNCTION FILE): adds to TARGET a source whose function
# NAMESPACE::FUNCTION() returns the bytes of FILE, remade when FILE changes.
function(physlabs_embed target namespace function file)
  string(TOLOWER "${function}" lower)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_${lower}.cpp)
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${source} -DNAMESPACE=${namespace}
            -DFUNCTION=${function} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
endfunction()

# physlabs_add_lab(NAME PICTURE file NAME_RU text COMMENT_RU text SOURCES ...)
# Makes two targets: lab_NAME, the toolkit-free lab (its data, its GenerateTable, its
# compiled-in picture and icon) that the answer key and the tests link, and the program NAME,
# installed with its icon and desktop entry.
function(physlabs_add_lab name)
  cmake_parse_arguments(LAB "" "PICTURE;NAME_RU;COMMENT_RU" "SOURCES" ${ARGN})
  set(icon ${PROJECT_SOURCE_DIR}/assets/icons/${name}.png)
  add_library(lab_${name} STATIC ${LAB_SOURCES})
  physlabs_embed(lab_${name} physlabs::${name} Picture ${LAB_PICTURE})
  physlabs_embed(lab_${name} physlabs::${name} Icon ${icon})
  target_include_directories(lab_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(lab_${name} PUBLIC shell_core)
  if(NOT PHYSLABS_UI)
    return()
  endif()

  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE lab_${name} shell_ui)

  set(desktop ${CMAKE_CURRENT_BINARY_DIR}/physlabs-${name}.desktop)
  set(LAB_NAME ${name})
  set(LAB_VERSION ${PROJECT_VERSION})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/lab.desktop.in ${desktop} @ONLY)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${desktop} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
          RENAME physlabs-${name}.png)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/${name}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME physlabs-${name}.svg)
endfunction()
