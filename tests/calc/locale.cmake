# A real locale whose decimal point is a comma, de_DE.UTF-8, generated into the build (no root
# needed) for the tests that run rhombic-calc under it with LOCPATH. Where localedef or glibc's
# locale data (Debian: locales) is missing, nothing is generated and those tests say so.
set(rhombic_test_locale_dir ${CMAKE_CURRENT_BINARY_DIR}/locales)
find_program(RHOMBIC_LOCALEDEF localedef)
if(RHOMBIC_LOCALEDEF)
  add_custom_command(
    OUTPUT ${rhombic_test_locale_dir}/de_DE.UTF-8/LC_NUMERIC
    COMMAND ${CMAKE_COMMAND} -E make_directory ${rhombic_test_locale_dir}
    COMMAND ${RHOMBIC_LOCALEDEF} -i de_DE -f UTF-8 ${rhombic_test_locale_dir}/de_DE.UTF-8
            || ${CMAKE_COMMAND} -E echo "localedef could not make de_DE.UTF-8"
    COMMENT "Generating the de_DE.UTF-8 locale for the tests"
    VERBATIM)
  add_custom_target(rhombic_test_locale DEPENDS ${rhombic_test_locale_dir}/de_DE.UTF-8/LC_NUMERIC)
  add_dependencies(rhombic_tests rhombic_test_locale)
endif()
target_compile_definitions(rhombic_tests PRIVATE
                           RHOMBIC_TEST_LOCALE_DIR="${rhombic_test_locale_dir}")
