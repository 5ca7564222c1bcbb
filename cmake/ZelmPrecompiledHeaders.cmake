# zelm_share_precompiled_headers(<dir>...)
#
# Most of the host's sources include the JSON library, whose header alone
# takes a compile well over a second, and every test executable GoogleTest and
# GoogleMock, which take about as long again. Each is parsed once here into a
# precompiled header that every C++ target at or below the given directories
# reuses: the test executables (those that link GoogleTest) the one with the
# test frameworks, the rest the JSON library's. Both are built with the
# calling directory's flags, so the targets that reuse them need the same
# ones. -DZELM_PRECOMPILED_HEADERS=OFF turns them off, to check that every
# source includes what it uses.
option(ZELM_PRECOMPILED_HEADERS "Share precompiled headers across the build's C++ targets" ON)

function(_zelm_targets_below out dir)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _zelm_targets_below(below ${subdir})
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A header is used only where it was made with the same macros defined; half
# the targets have -pthread (and so _REENTRANT) from GTK's flags, so every
# target and header has it.
function(_zelm_precompiled_header_target name)
  if(TARGET ${name})
    return()
  endif()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// The precompiled header's own compile; nothing else.\n")
  endif()
  add_library(${name} OBJECT ${source})
  target_compile_options(${name} PRIVATE -pthread)
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

function(zelm_share_precompiled_headers)
  if(NOT ZELM_PRECOMPILED_HEADERS)
    return()
  endif()
  set(targets "")
  foreach(dir IN LISTS ARGN)
    _zelm_targets_below(below ${dir})
    list(APPEND targets ${below})
  endforeach()
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(own OR reused)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cxx|cc)$")
    if(NOT sources)
      continue()
    endif()
    target_compile_options(${target} PRIVATE -pthread)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(links AND "${links}" MATCHES "GTest::")
      if(NOT TARGET zelm_test_pch)
        _zelm_precompiled_header_target(zelm_test_pch <nlohmann/json.hpp> <gtest/gtest.h> <gmock/gmock.h>)
        # The frameworks' own definitions, which their headers read.
        find_package(GTest REQUIRED)
        target_link_libraries(zelm_test_pch PRIVATE GTest::gtest GTest::gmock)
      endif()
      target_precompile_headers(${target} REUSE_FROM zelm_test_pch)
    else()
      _zelm_precompiled_header_target(zelm_json_pch <nlohmann/json.hpp>)
      target_precompile_headers(${target} REUSE_FROM zelm_json_pch)
    endif()
  endforeach()
endfunction()
