# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a C++ source whose function NAMESPACE::FUNCTION() returns the bytes of INPUT.
# Run as: cmake -DINPUT=picture.jpg -DOUTPUT=picture.cpp -DNAMESPACE=ns -DFUNCTION=Picture -P EmbedFile.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n    " bytes "${bytes}")
get_filename_component(input_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${input_name} by EmbedFile.cmake; do not edit.
#include <span>

namespace ${NAMESPACE} {

std::span<const unsigned char> ${FUNCTION}() {
  static const unsigned char bytes[${size}] = {
    ${bytes}
  };
  return bytes;
}

}  // namespace ${NAMESPACE}
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
