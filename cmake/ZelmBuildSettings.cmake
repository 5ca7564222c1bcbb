# Build settings: config/build-settings.json, optionally overlaid by the file
# named in ZELM_SETTINGS (its top-level keys replace the base file's). The
# merged record is written as JSON for the web UI's build and as a C++ header
# of constants for the host, so both halves read the same values.

get_filename_component(ZELM_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

set(ZELM_SETTINGS "" CACHE FILEPATH
    "JSON file whose keys override config/build-settings.json (e.g. a test build's loopback endpoints)")

# JSON text of a string value.
function(_zelm_json_quote out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

# fooBarBaz -> foo_bar_baz
function(_zelm_snake_case out name)
  string(REGEX REPLACE "([A-Z])" "_\\1" name "${name}")
  string(TOLOWER "${name}" name)
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

function(_zelm_cxx_string out value)
  if(value MATCHES "\\)zelm\"")
    message(FATAL_ERROR "build setting value cannot hold ')zelm\"': ${value}")
  endif()
  set(${out} "R\"zelm(${value})zelm\"" PARENT_SCOPE)
endfunction()

# Writes the file only when its content changes, so that an unchanged setting
# rebuilds nothing. (file(CONFIGURE) would expand "@...@" inside values.)
function(_zelm_write_if_changed path content)
  file(WRITE ${path}.tmp "${content}")
  configure_file(${path}.tmp ${path} COPYONLY)
  file(REMOVE ${path}.tmp)
endfunction()

# Re-run CMake when the file changes (nothing to do in script mode).
function(_zelm_configure_depends file)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  endif()
endfunction()

# zelm_build_settings(OUT_DIR <dir>)
# Writes <dir>/build-settings.json and <dir>/framework/policy/build_settings.hpp
# and sets ZELM_BUILD_SETTINGS_JSON in the caller's scope.
function(zelm_build_settings)
  cmake_parse_arguments(ARG "" "OUT_DIR" "" ${ARGN})
  set(base_file ${ZELM_SOURCE_DIR}/config/build-settings.json)
  file(READ ${base_file} merged)
  _zelm_configure_depends(${base_file})

  if(ZELM_SETTINGS)
    get_filename_component(overlay_file "${ZELM_SETTINGS}" ABSOLUTE BASE_DIR ${ZELM_SOURCE_DIR})
    file(READ ${overlay_file} overlay)
    _zelm_configure_depends(${overlay_file})
    string(JSON count LENGTH "${overlay}")
    if(count GREATER 0)
      math(EXPR last "${count} - 1")
      foreach(i RANGE ${last})
        string(JSON key MEMBER "${overlay}" ${i})
        string(JSON type TYPE "${overlay}" "${key}")
        string(JSON value GET "${overlay}" "${key}")
        if(type STREQUAL "STRING")
          _zelm_json_quote(value "${value}")
        elseif(type STREQUAL "BOOLEAN")
          if(value)
            set(value true)
          else()
            set(value false)
          endif()
        endif()
        string(JSON merged SET "${merged}" "${key}" "${value}")
      endforeach()
    endif()
  endif()

  set(lines "")
  set(table "")
  set(lists "")
  string(JSON count LENGTH "${merged}")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON key MEMBER "${merged}" ${i})
    string(JSON type TYPE "${merged}" "${key}")
    _zelm_snake_case(name "${key}")
    if(type STREQUAL "STRING")
      string(JSON value GET "${merged}" "${key}")
      _zelm_cxx_string(literal "${value}")
      string(APPEND lines "inline constexpr std::string_view ${name} = ${literal};\n")
      string(APPEND table "    std::pair<std::string_view, std::string_view>{\"${key}\", ${name}},\n")
    elseif(type STREQUAL "BOOLEAN")
      string(JSON value GET "${merged}" "${key}")
      if(value)
        set(value true)
      else()
        set(value false)
      endif()
      string(APPEND lines "inline constexpr bool ${name} = ${value};\n")
    elseif(type STREQUAL "ARRAY")
      string(JSON n LENGTH "${merged}" "${key}")
      set(items "")
      if(n GREATER 0)
        math(EXPR n_last "${n} - 1")
        foreach(j RANGE ${n_last})
          string(JSON item GET "${merged}" "${key}" ${j})
          _zelm_cxx_string(literal "${item}")
          string(APPEND items "${literal}, ")
        endforeach()
      endif()
      string(APPEND lines "inline constexpr std::array<std::string_view, ${n}> ${name}{${items}};\n")
      string(APPEND lists "    std::pair<std::string_view, std::span<const std::string_view>>{\"${key}\", ${name}},\n")
    else()
      message(FATAL_ERROR "build setting ${key}: only strings, booleans and lists of strings are supported")
    endif()
  endforeach()

  _zelm_write_if_changed(${ARG_OUT_DIR}/build-settings.json "${merged}\n")
  _zelm_write_if_changed(${ARG_OUT_DIR}/framework/policy/build_settings.hpp "// Generated from the build settings; do not edit.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <utility>

namespace zelm::policy::settings {

${lines}
// Every string setting by its name in the settings file.
inline constexpr std::array string_settings{
${table}};

// Every list setting by its name in the settings file.
inline constexpr std::array list_settings{
${lists}};

}  // namespace zelm::policy::settings
")
  set(ZELM_BUILD_SETTINGS_JSON ${ARG_OUT_DIR}/build-settings.json PARENT_SCOPE)
endfunction()
