# The web UI for the product's packed assets.
#
# ZELM_WEB_UI=AUTO (default) runs the web build (npm run build, into this
# build folder) when web/package.json exists and its packages are installed,
# and packs a small stand-in page otherwise; FIXTURE always packs the stand-in;
# a folder path packs that folder as it is (an already built web UI).
set(ZELM_WEB_UI "AUTO" CACHE STRING "AUTO, FIXTURE, or the path of a built web UI folder")

# zelm_web_ui(<out_dir_var> <depends_var> FIXTURE <folder> SETTINGS <merged settings json>)
function(zelm_web_ui out_dir out_depends)
  cmake_parse_arguments(ARG "" "FIXTURE;SETTINGS" "" ${ARGN})
  set(web ${ZELM_SOURCE_DIR}/web)
  set(mode ${ZELM_WEB_UI})
  if(mode STREQUAL "AUTO")
    if(NOT EXISTS ${web}/package.json)
      set(mode FIXTURE)
    elseif(NOT EXISTS ${web}/node_modules)
      message(WARNING "web/node_modules is missing (run npm ci in web/): packing the stand-in page")
      set(mode FIXTURE)
    else()
      set(mode BUILD)
    endif()
  endif()

  if(mode STREQUAL "FIXTURE")
    set(${out_dir} ${ARG_FIXTURE} PARENT_SCOPE)
    set(${out_depends} "" PARENT_SCOPE)
  elseif(mode STREQUAL "BUILD")
    set(dist ${CMAKE_BINARY_DIR}/web-dist)
    set(stamp ${CMAKE_BINARY_DIR}/web-dist.stamp)
    # Every source of the web build except installed packages and outputs.
    file(GLOB entries LIST_DIRECTORIES true ${web}/*)
    set(sources "")
    foreach(entry IN LISTS entries)
      get_filename_component(name ${entry} NAME)
      if(name STREQUAL "node_modules" OR name STREQUAL "dist")
        continue()
      endif()
      if(IS_DIRECTORY ${entry})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${entry}/*)
        list(APPEND sources ${found})
      else()
        list(APPEND sources ${entry})
      endif()
    endforeach()
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E env ZELM_BUILD_SETTINGS=${ARG_SETTINGS}
              npm run --silent build -- --outDir ${dist} --emptyOutDir
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      WORKING_DIRECTORY ${web}
      DEPENDS ${sources} ${ARG_SETTINGS}
      COMMENT "Building the web UI"
      VERBATIM)
    set(${out_dir} ${dist} PARENT_SCOPE)
    set(${out_depends} ${stamp} PARENT_SCOPE)
  else()
    get_filename_component(folder "${mode}" ABSOLUTE BASE_DIR ${ZELM_SOURCE_DIR})
    if(NOT IS_DIRECTORY ${folder})
      message(FATAL_ERROR "ZELM_WEB_UI: ${folder} is not a folder")
    endif()
    set(${out_dir} ${folder} PARENT_SCOPE)
    set(${out_depends} "" PARENT_SCOPE)
  endif()
endfunction()
