# Installs the manual pages and the package documents, and describes the Debian package that
# cpack builds from the install tree. Builds no code of its own.
include(GNUInstallDirs)

set(RHOMBIC_DEBIAN_REVISION 1)
set(rhombic_doc_dir ${PROJECT_SOURCE_DIR}/doc)
set(rhombic_pack_dir ${PROJECT_BINARY_DIR}/packaging)
find_program(RHOMBIC_GZIP gzip REQUIRED)

# The changelog's newest entry names the version being packaged.
file(STRINGS ${rhombic_doc_dir}/changelog.Debian rhombic_changelog_head LIMIT_COUNT 1)
set(rhombic_deb_version ${PROJECT_VERSION}-${RHOMBIC_DEBIAN_REVISION})
if(NOT rhombic_changelog_head MATCHES "^rhombic \\(${rhombic_deb_version}\\) ")
  message(FATAL_ERROR "doc/changelog.Debian starts with '${rhombic_changelog_head}', "
                      "not with an entry for ${rhombic_deb_version}")
endif()

# Compressed as Debian wants it: best compression, no name or time stamp inside (gzip -9n),
# so the same source gives the same bytes.
function(rhombic_gzip source name)
  set(output ${rhombic_pack_dir}/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${rhombic_pack_dir}/${name}
    COMMAND ${RHOMBIC_GZIP} -9nf ${rhombic_pack_dir}/${name}
    DEPENDS ${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  set(rhombic_gzipped ${rhombic_gzipped} ${output} PARENT_SCOPE)
endfunction()

set(rhombic_gzipped "")
rhombic_gzip(${rhombic_doc_dir}/rhombic.1 rhombic.1)
rhombic_gzip(${rhombic_doc_dir}/rhombic-calc.1 rhombic-calc.1)
rhombic_gzip(${rhombic_doc_dir}/changelog.Debian changelog.Debian)
add_custom_target(rhombic_docs ALL DEPENDS ${rhombic_gzipped})

# A stripped install (the package's) also drops the compilers' notes in .comment.
foreach(program rhombic rhombic-calc)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endforeach()
install(FILES ${rhombic_pack_dir}/rhombic.1.gz ${rhombic_pack_dir}/rhombic-calc.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${rhombic_doc_dir}/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/rhombic)
# Only the package carries these; a plain cmake --install leaves them out.
install(FILES ${rhombic_pack_dir}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/rhombic COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${rhombic_doc_dir}/lintian-overrides RENAME rhombic
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rhombic)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT
    "Seed 45206115 maintainers <maintainers@users.noreply.c-seed-45206115.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for rhombic wire antennas")
set(CPACK_PACKAGE_DESCRIPTION
    "rhombic is an interactive, full-screen text-mode calculator for rhombic wire
antennas, for radio amateurs and other users of HF antennas. It sizes the
termination resistor network from the transmitter's PEP power and the watt
limit of one resistor. From the operating frequency and the largest width and
length that the site allows, it finds the largest odd number of quarter waves
per side, from 9 to 55, for which the rhombus still fits, and shows the wire
lengths, the leg angle, the gains with and without termination, and the width
and length of the antenna.
.
It runs in a terminal of at least 80 columns and 24 rows and is driven by the
keyboard alone.
.
rhombic-calc runs the same calculations from the command line, for scripts:
text, JSON or CSV results, frequency sweeps, a NEC-2 input deck of the design
for an antenna modelling program, and an SVG plan of the rhombus to scale.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

# One package holding the default install and the Debian-only files.
set(CPACK_COMPONENTS_ALL Unspecified debian)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_PACKAGE_NAME rhombic)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${RHOMBIC_DEBIAN_REVISION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)        # rhombic_<version>-<revision>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)         # dpkg-shlibdeps, from dpkg-dev
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
