# rhombic-calc on real sites, its stake-out files read back by gpxpy, fastkml, gpsbabel and
# GeographicLib's CartConvert: Debian's python3 for Debian's modules. Label calc-tools, as
# the other tool tests; skipped (77) where a reader is not installed. A cross build's
# program is checked by the unit tests alone.
if(NOT CMAKE_CROSSCOMPILING AND NOT WIN32)
  foreach(case rectangle lshape bad_sites)
    add_test(NAME CalcSite.${case}
             COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/site_runs.py
                     $<TARGET_FILE:rhombic-calc> ${case})
    set_tests_properties(CalcSite.${case} PROPERTIES
                         LABELS calc-tools TIMEOUT 300 SKIP_RETURN_CODE 77
                         ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1;PYTHONPATH=${PROJECT_SOURCE_DIR}/tests/export")
  endforeach()
endif()
