# nec2c.exe for the Windows zip: nec2c compiled with mingw-w64 from Debian's source package
# (fetched at configure time by nec2c_source.cmake; never part of this repository), beside
# rhombic-calc.exe in the build folder and in the zip, where the model commands look first.
# The POSIX bits the sources use and mingw-w64 lacks come from cmake/nec2c_windows (the
# process times and sigaction), found before the system's headers; the sources are unchanged.
include(cmake/nec2c_source.cmake)
enable_language(C)
add_executable(rhombic_nec2c ${rhombic_nec2c_sources}
  ${PROJECT_SOURCE_DIR}/cmake/nec2c_windows/posix_bits.c)
target_include_directories(rhombic_nec2c BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/nec2c_windows)
# The C99 printf of mingw-w64 rather than msvcrt's: "1.2266E-12" as on Linux, not "1.2266E-012".
target_compile_definitions(rhombic_nec2c PRIVATE __USE_MINGW_ANSI_STDIO=1
  "PACKAGE_STRING=\"${rhombic_nec2c_package}\"")
# The engine's code without our warnings (it is not ours to change); ours with them.
set_source_files_properties(${rhombic_nec2c_sources} PROPERTIES COMPILE_OPTIONS -w)
set_source_files_properties(cmake/nec2c_windows/posix_bits.c PROPERTIES COMPILE_OPTIONS
  "-Wall;-Wextra;-Wpedantic;-Wconversion;$<$<BOOL:${RHOMBIC_WERROR}>:-Werror>")
target_link_libraries(rhombic_nec2c PRIVATE m)
set_target_properties(rhombic_nec2c PROPERTIES OUTPUT_NAME nec2c
                      RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

install(TARGETS rhombic_nec2c RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
