# Compiling data files into the program.

# zelm_embed_text(<output.cpp> FILE <file> NAME <ns::name>)
# Defines `extern const std::string_view <name>` holding the file's text.
function(zelm_embed_text output)
  cmake_parse_arguments(ARG "" "FILE;NAME" "" ${ARGN})
  file(READ ${ARG_FILE} text)
  if(text MATCHES "\\)zelm\"")
    message(FATAL_ERROR "${ARG_FILE} cannot be embedded: it holds ')zelm\"'")
  endif()
  string(REGEX MATCH "^(.*)::([^:]+)$" _ "${ARG_NAME}")
  set(ns ${CMAKE_MATCH_1})
  set(name ${CMAKE_MATCH_2})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_FILE})
  _zelm_write_if_changed(${output} "// Generated from ${name}; do not edit.
#include <string_view>

namespace ${ns} {
extern const std::string_view ${name};
const std::string_view ${name} = R\"zelm(${text})zelm\";
}  // namespace ${ns}
")
endfunction()

# zelm_embed_bytes(<output.cpp> NAMESPACE <ns> FILES <name> <file> [<name> <file>]...)
# Defines `extern const std::array<std::uint8_t, N> <ns>::<name>` per file.
function(zelm_embed_bytes output)
  cmake_parse_arguments(ARG "" "NAMESPACE" "FILES" ${ARGN})
  set(body "")
  list(LENGTH ARG_FILES count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET ARG_FILES ${i} name)
    list(GET ARG_FILES ${j} file)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(SIZE ${file} size)
    file(READ ${file} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
    string(APPEND body "extern const std::array<std::uint8_t, ${size}> ${name};
const std::array<std::uint8_t, ${size}> ${name}{
    ${bytes}};

")
  endforeach()
  _zelm_write_if_changed(${output} "// Generated from data files; do not edit.
#include <array>
#include <cstdint>

namespace ${ARG_NAMESPACE} {

${body}}  // namespace ${ARG_NAMESPACE}
")
endfunction()
