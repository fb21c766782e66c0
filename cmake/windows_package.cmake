# The Windows zip that cpack builds from the install tree: both programs, a README for Windows
# users, the licence and the manual pages as plain text. Builds no code of its own.
set(rhombic_doc_dir ${PROJECT_SOURCE_DIR}/doc)
set(rhombic_pack_dir ${PROJECT_BINARY_DIR}/packaging)
find_program(RHOMBIC_GROFF groff REQUIRED)

# The documents as text with Windows line ends; the manual pages as groff formats them for a
# plain terminal, without bold or underline.
set(rhombic_windows_texts "")
function(rhombic_windows_text source name)
  set(text ${rhombic_pack_dir}/${name})
  add_custom_command(OUTPUT ${text}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${source} -DDESTINATION=${text}
            -P ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake
    DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake
    VERBATIM)
  set(rhombic_windows_texts ${rhombic_windows_texts} ${text} PARENT_SCOPE)
endfunction()
rhombic_windows_text(${rhombic_doc_dir}/README-windows.txt README.txt)
rhombic_windows_text(${PROJECT_SOURCE_DIR}/LICENSE LICENCE.txt)
# GeographicLib (MIT), compiled into rhombic-calc.exe from Debian's source (cmake/geographiclib.cmake)
rhombic_windows_text(${rhombic_geographiclib_source}/LICENSE.txt GeographicLib-LICENCE.txt)
foreach(page rhombic rhombic-calc)
  set(formatted ${rhombic_pack_dir}/${page}.ascii)
  add_custom_command(OUTPUT ${formatted}
    COMMAND ${RHOMBIC_GROFF} -man -Tascii -P-cbou ${rhombic_doc_dir}/${page}.1 > ${formatted}
    DEPENDS ${rhombic_doc_dir}/${page}.1
    COMMENT "Formatting the ${page} manual page as text")
  rhombic_windows_text(${formatted} ${page}.txt)
endforeach()
add_custom_target(rhombic_docs ALL DEPENDS ${rhombic_windows_texts})

install(FILES ${rhombic_windows_texts} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME rhombic)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME rhombic-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)   # one folder, rhombic-<version>-windows-x86_64
set(CPACK_STRIP_FILES ON)
include(CPack)
