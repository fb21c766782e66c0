# nec2c's C sources from Debian's source package, fetched at configure time into
# <build>/nec2c-debian by scripts/nec2c-source (never part of this repository), for the builds
# that compile the engine themselves (the page's WebAssembly, the Windows nec2c.exe). Sets
# rhombic_nec2c_source (the unpacked folder), rhombic_nec2c_sources (its .c files) and
# rhombic_nec2c_package (what `nec2c -v` prints).
set(rhombic_nec2c_fetch ${PROJECT_BINARY_DIR}/nec2c-debian)
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/nec2c-source ${rhombic_nec2c_fetch}
  OUTPUT_VARIABLE rhombic_nec2c_source OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_VARIABLE rhombic_nec2c_log RESULT_VARIABLE rhombic_nec2c_status)
if(NOT rhombic_nec2c_status EQUAL 0)
  message(FATAL_ERROR "could not fetch nec2c's Debian source:\n${rhombic_nec2c_log}")
endif()
file(GLOB rhombic_nec2c_sources ${rhombic_nec2c_source}/*.c)
# From AC_INIT([nec2c], [1.3], ...) as configure would take it: "nec2c 1.3".
file(STRINGS ${rhombic_nec2c_source}/configure.ac rhombic_nec2c_init REGEX "^AC_INIT")
string(REGEX REPLACE "^AC_INIT\\(\\[([^]]*)\\], *\\[([^]]*)\\].*" "\\1 \\2"
       rhombic_nec2c_package "${rhombic_nec2c_init}")
