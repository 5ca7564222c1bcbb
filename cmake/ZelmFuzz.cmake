# zelm_add_fuzzer(<name> SOURCES <files>... LIBS <libraries>...)
#
# A libFuzzer target, built only with -DZELM_FUZZ=ON and clang; otherwise
# nothing. Every fuzzer joins the target zelm_fuzzers.
option(ZELM_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(ZELM_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZELM_FUZZ needs clang (configure with CC=clang CXX=clang++)")
  endif()
  # Instrument everything built here, so the fuzzer sees into the libraries.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  if(NOT TARGET zelm_fuzzers)
    add_custom_target(zelm_fuzzers)
  endif()
endif()

function(zelm_add_fuzzer name)
  if(NOT ZELM_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(zelm_fuzzers ${name})
  # tools/fuzz/run.sh finds the fuzzers through these files.
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzzers/${name}.path CONTENT "$<TARGET_FILE:${name}>\n")
endfunction()
