# SPDX-License-Identifier: GPL-3.0-or-later
# The WebAssembly build (Emscripten): GMP and MPFR built for wasm32 from the distribution's
# sources by wasm-gmp-mpfr.sh, zlib and libxlsxwriter by wasm-zlib-xlsxwriter.sh (once per machine, kept
# outside the source tree), C++ exceptions on, memory that grows with long inputs.
if(NOT EMSCRIPTEN)
  return()
endif()

execute_process(
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wasm-gmp-mpfr.sh
  OUTPUT_VARIABLE PHYSLABS_WASM_DEPS OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE deps_result)
if(NOT deps_result EQUAL 0)
  message(FATAL_ERROR "GMP and MPFR for WebAssembly could not be built (cmake/wasm-gmp-mpfr.sh)")
endif()
message(STATUS "GMP and MPFR for WebAssembly: ${PHYSLABS_WASM_DEPS}")
# The toolchain searches only below its roots.
list(APPEND CMAKE_FIND_ROOT_PATH ${PHYSLABS_WASM_DEPS})

# zlib and libxlsxwriter, the same way, for the spreadsheet key; without them the key's other
# forms stay.
execute_process(
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wasm-zlib-xlsxwriter.sh
  OUTPUT_VARIABLE PHYSLABS_WASM_XLSX_DEPS OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE xlsx_deps_result)
if(xlsx_deps_result EQUAL 0)
  message(STATUS "zlib and libxlsxwriter for WebAssembly: ${PHYSLABS_WASM_XLSX_DEPS}")
  list(APPEND CMAKE_FIND_ROOT_PATH ${PHYSLABS_WASM_XLSX_DEPS})
else()
  message(WARNING "zlib and libxlsxwriter for WebAssembly could not be built (cmake/wasm-zlib-xlsxwriter.sh): no xlsx key")
endif()

# emcc's optimiser at link time runs on Node.js and needs Debian's acorn, which a Node.js that
# is not Debian's finds only through NODE_PATH: set for every link, whatever the caller's
# environment (the presets set it for the configure step).
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Without -fexceptions Emscripten turns every throw into an abort, at compile and at link.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# physlabs_node_program(TARGET): TARGET.js with TARGET.wasm beside it, a command-line program
# for Node.js ("node TARGET.js ARGUMENTS"). The module is compiled synchronously from the file:
# the loader's asynchronous path would fetch() it, which Node.js has but not for files.
# Standard input and the files are the machine's, read as bytes (Emscripten's own console
# decodes standard input in chunks, breaking a UTF-8 character that a chunk's end cuts).
# Its exit status is main's.
set(PHYSLABS_NODE_PROGRAM_OPTIONS -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1 -sNODERAWFS=1)
function(physlabs_node_program target)
  target_link_options(${target} PRIVATE ${PHYSLABS_NODE_PROGRAM_OPTIONS})
endfunction()
