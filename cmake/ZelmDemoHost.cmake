# zelm_demo_host(<target> DIR <demo folder> SOURCES <program sources>...)
#
# The program with the demo's settings (<dir>/settings.json, an overlay as for
# ZELM_SETTINGS) and its web build (<dir>/web-dist, stamped by
# <dir>/web-dist.stamp), built beside the product from the same libraries:
# only the sources that read the build settings (the global property
# ZELM_SETTINGS_SOURCES) are compiled again, and their objects, linked ahead
# of the libraries, stand in for the product's. scripts/demo.sh sets
# ZELM_DEMO_DIR; the product program never links any of it.
# zelm_reads_build_settings(<sources>...)
#
# Names sources of the current folder's libraries that read the build
# settings. Each is compiled on its own, out of any unity unit, so that the
# object a host with other settings compiles of it takes the place of the
# library's whole.
function(zelm_reads_build_settings)
  set_property(GLOBAL APPEND PROPERTY ZELM_SETTINGS_SOURCES ${ARGN})
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

function(zelm_demo_host target)
  cmake_parse_arguments(ARG "" "DIR" "SOURCES" ${ARGN})
  get_property(settings_sources GLOBAL PROPERTY ZELM_SETTINGS_SOURCES)

  # A source that reads the settings but is not compiled again would carry the
  # product's values into the demo: refuse to configure instead.
  file(GLOB_RECURSE candidates ${ZELM_SOURCE_DIR}/src/*.cpp)
  foreach(source IN LISTS candidates)
    if(source MATCHES "_test\\.cpp$" OR source IN_LIST settings_sources)
      continue()
    endif()
    file(STRINGS ${source} reads REGEX "#include \"framework/policy/build_settings.hpp\"")
    if(reads)
      message(FATAL_ERROR "${source} reads the build settings: add it to ZELM_SETTINGS_SOURCES")
    endif()
  endforeach()

  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}-generated)
  set(ZELM_SETTINGS ${ARG_DIR}/settings.json)
  zelm_build_settings(OUT_DIR ${generated})
  zelm_pack_assets(${target}_web DIRECTORY ${ARG_DIR}/web-dist FUNCTION zelm::policy::packed_web_assets
                   DEPENDS ${ARG_DIR}/web-dist.stamp)
  set_target_properties(${target}_web PROPERTIES EXCLUDE_FROM_ALL TRUE)

  add_executable(${target} EXCLUDE_FROM_ALL ${ARG_SOURCES} ${settings_sources}
    ${CMAKE_CURRENT_BINARY_DIR}/${target}_web_packed.cpp
    ${ZELM_SOURCE_DIR}/src/framework/policy/web_app_context.cpp)
  target_include_directories(${target} BEFORE PRIVATE ${generated})
  target_link_libraries(${target} PRIVATE zelm_host)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
