# GeographicLib, the geodesic library that src/path asks for distances and bearings, as the
# target rhombic_geographiclib. A native build links Debian's libgeographiclib-dev, found by
# its own FindGeographicLib.cmake. The cross builds (the page, Windows, aarch64) find no
# library of their target: they compile the few files the geodesics need from Debian's source
# package, fetched at configure time into <build>/geographiclib-debian by
# scripts/geographiclib-source and never part of this repository.
if(NOT CMAKE_CROSSCOMPILING AND NOT EMSCRIPTEN)
  list(APPEND CMAKE_MODULE_PATH /usr/share/cmake/geographiclib)
  find_package(GeographicLib)
  if(NOT GeographicLib_FOUND)
    message(FATAL_ERROR "no GeographicLib: install its development files (Debian: apt-get "
                        "install libgeographiclib-dev; elsewhere GeographicLib-devel or geographiclib)")
  endif()
  add_library(rhombic_geographiclib INTERFACE)
  target_include_directories(rhombic_geographiclib SYSTEM INTERFACE ${GeographicLib_INCLUDE_DIRS})
  target_link_libraries(rhombic_geographiclib INTERFACE ${GeographicLib_LIBRARIES})
  return()
endif()

# A function, so that the version variables Config.h.in names stay inside it.
function(rhombic_geographiclib_from_source)
set(rhombic_geographiclib_fetch ${PROJECT_BINARY_DIR}/geographiclib-debian)
execute_process(
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/geographiclib-source ${rhombic_geographiclib_fetch}
  OUTPUT_VARIABLE rhombic_geographiclib_source OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_VARIABLE rhombic_geographiclib_log RESULT_VARIABLE rhombic_geographiclib_status)
if(NOT rhombic_geographiclib_status EQUAL 0)
  message(FATAL_ERROR "could not fetch GeographicLib's Debian source:\n${rhombic_geographiclib_log}")
endif()
set(rhombic_geographiclib_source ${rhombic_geographiclib_source} PARENT_SCOPE)   # its licence

# Config.h as GeographicLib's own build makes it: a static library in double, little-endian
# (x86-64, aarch64 and WebAssembly all are), no long double versions, no data folder.
file(STRINGS ${rhombic_geographiclib_source}/VERSION PROJECT_VERSION LIMIT_COUNT 1)
string(REGEX MATCHALL "[0-9]+" rhombic_geographiclib_version "${PROJECT_VERSION}")
list(GET rhombic_geographiclib_version 0 PROJECT_VERSION_MAJOR)
list(GET rhombic_geographiclib_version 1 PROJECT_VERSION_MINOR)
list(GET rhombic_geographiclib_version 2 PROJECT_VERSION_PATCH)
set(GEOGRAPHICLIB_DATA "")
set(GEOGRAPHICLIB_HAVE_LONG_DOUBLE 0)
set(GEOGRAPHICLIB_WORDS_BIGENDIAN 0)
set(GEOGRAPHICLIB_PRECISION 2)
set(GEOGRAPHICLIB_LIB_TYPE_VAL 0)
set(rhombic_geographiclib_config ${PROJECT_BINARY_DIR}/geographiclib-config)
configure_file(${rhombic_geographiclib_source}/include/GeographicLib/Config.h.in
               ${rhombic_geographiclib_config}/GeographicLib/Config.h)

add_library(rhombic_geographiclib STATIC
  ${rhombic_geographiclib_source}/src/Geodesic.cpp
  ${rhombic_geographiclib_source}/src/GeodesicLine.cpp
  ${rhombic_geographiclib_source}/src/Math.cpp)
target_include_directories(rhombic_geographiclib SYSTEM PUBLIC ${rhombic_geographiclib_config}
                           ${rhombic_geographiclib_source}/include)
target_compile_options(rhombic_geographiclib PRIVATE -w)   # its code, its warnings
endfunction()
rhombic_geographiclib_from_source()
