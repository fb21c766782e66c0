# sin and cos against MPFR (libmpfr-dev), where it is installed for the target: at least
# RHOMBIC_TRIG_MPFR_COUNT arguments over [-2, 2] and the design table's half angles, in
# slices that CTest runs side by side (label oracle).
set(RHOMBIC_TRIG_MPFR_COUNT 1000000 CACHE STRING "Arguments of the sin and cos check against MPFR")
find_path(MPFR_INCLUDE_DIR mpfr.h)
find_library(MPFR_LIBRARY mpfr)
find_library(GMP_LIBRARY gmp)
if(MPFR_INCLUDE_DIR AND MPFR_LIBRARY AND GMP_LIBRARY)
  add_executable(rhombic_trig_mpfr ${PROJECT_SOURCE_DIR}/tests/oracle/extended_trig_mpfr.cpp)
  rhombic_target(rhombic_trig_mpfr)
  target_include_directories(rhombic_trig_mpfr PRIVATE ${MPFR_INCLUDE_DIR})
  target_link_libraries(rhombic_trig_mpfr PRIVATE rhombic_design ${MPFR_LIBRARY} ${GMP_LIBRARY})
  set(rhombic_trig_slices 4)
  math(EXPR rhombic_last_slice "${rhombic_trig_slices} - 1")
  foreach(slice RANGE ${rhombic_last_slice})
    add_test(NAME ExtendedTrigAgainstMpfr.Slice${slice}
             COMMAND rhombic_trig_mpfr ${slice} ${rhombic_trig_slices} ${RHOMBIC_TRIG_MPFR_COUNT})
    set_tests_properties(ExtendedTrigAgainstMpfr.Slice${slice} PROPERTIES LABELS oracle TIMEOUT 600)
  endforeach()
endif()
