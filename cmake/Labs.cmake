# physlabs_add_lab(NAME PICTURE file SOURCES ...)
# Makes two targets: lab_NAME, the toolkit-free lab (its data, its GenerateTable and its
# compiled-in picture) that the answer key and the tests link, and the program NAME.
function(physlabs_add_lab name)
  cmake_parse_arguments(LAB "" "PICTURE" "SOURCES" ${ARGN})
  set(picture_source ${CMAKE_CURRENT_BINARY_DIR}/${name}_picture.cpp)
  add_custom_command(
    OUTPUT ${picture_source}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${LAB_PICTURE} -DOUTPUT=${picture_source}
            -DNAMESPACE=physlabs::${name} -DFUNCTION=Picture
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    DEPENDS ${LAB_PICTURE} ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    COMMENT "Embedding the ${name} picture"
    VERBATIM)
  add_library(lab_${name} STATIC ${LAB_SOURCES} ${picture_source})
  target_include_directories(lab_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(lab_${name} PUBLIC shell_core)

  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE lab_${name} shell_ui)
endfunction()
