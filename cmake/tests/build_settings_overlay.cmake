# cmake -DOVERLAY=<file> -DWORK_DIR=<dir> -P build_settings_overlay.cmake
# The overlay's keys replace the base settings' and the rest stay; both the
# merged JSON and the C++ header carry the result.
include(${CMAKE_CURRENT_LIST_DIR}/../ZelmBuildSettings.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
set(ZELM_SETTINGS ${OVERLAY})
zelm_build_settings(OUT_DIR ${WORK_DIR})

file(READ ${WORK_DIR}/build-settings.json merged)
string(JSON api GET "${merged}" apiUrl)
string(JSON product GET "${merged}" productName)
string(JSON dev GET "${merged}" developmentBuild)
string(JSON extra GET "${merged}" extraHttpScope 0)
file(READ ${WORK_DIR}/framework/policy/build_settings.hpp header)

function(expect_equal actual expected what)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(FATAL_ERROR "${what}: got '${actual}', want '${expected}'")
  endif()
endfunction()
function(expect_in text needle)
  string(FIND "${text}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "generated header lacks: ${needle}")
  endif()
endfunction()

expect_equal("${api}" "http://127.0.0.1:4010" apiUrl)
expect_equal("${product}" "Zelm Dev" productName)
expect_equal("${dev}" "OFF" developmentBuild)
expect_equal("${extra}" "http://127.0.0.1:4010/**" extraHttpScope)
expect_in("${header}" "inline constexpr bool development_build = false;")
expect_in("${header}" "extra_http_scope{R\"zelm(http://127.0.0.1:4010/**)zelm\", }")
expect_in("${header}" "api_url = R\"zelm(http://127.0.0.1:4010)zelm\"")
