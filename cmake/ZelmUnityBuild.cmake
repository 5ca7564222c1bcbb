# Each target compiles its sources a few files to a unit: the JSON library,
# GoogleTest, GLib and GTK headers are parsed once a unit instead of once a
# source. -DCMAKE_UNITY_BUILD=OFF compiles every source on its own, to check
# that each includes what it needs.
if(NOT DEFINED CMAKE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
endif()
