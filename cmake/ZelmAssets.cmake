# zelm_pack_assets(<target> DIRECTORY <folder> FUNCTION <ns::name> [DEPENDS <files or targets>...])
#
# A static library whose one function returns the folder's files packed as
# Brotli streams with their script hashes (see framework/policy/assets.hpp).
# For a folder that exists when CMake runs, its files are dependencies; for a
# folder that a build step produces, name that step's output in DEPENDS.
function(zelm_pack_assets target)
  cmake_parse_arguments(ARG "" "DIRECTORY;FUNCTION" "DEPENDS" ${ARGN})
  if(NOT ARG_DIRECTORY OR NOT ARG_FUNCTION)
    message(FATAL_ERROR "zelm_pack_assets(${target}): DIRECTORY and FUNCTION are required")
  endif()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_packed.cpp)
  set(inputs "")
  if(IS_DIRECTORY ${ARG_DIRECTORY})
    file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${ARG_DIRECTORY}/*)
  endif()
  add_custom_command(
    OUTPUT ${source}
    COMMAND zelm-asset-packer --input ${ARG_DIRECTORY} --output ${source} --function ${ARG_FUNCTION}
    DEPENDS zelm-asset-packer ${inputs} ${ARG_DEPENDS}
    COMMENT "Packing ${ARG_DIRECTORY}"
    VERBATIM)
  # The streams are string literals longer than the 64 KiB the standard asks
  # every compiler to take; the compilers this builds with take them.
  set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS -Wno-overlength-strings)
  add_library(${target} STATIC ${source})
  target_link_libraries(${target} PUBLIC zelm_policy)
endfunction()
