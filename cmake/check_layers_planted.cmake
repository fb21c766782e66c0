# The layer check must see an upward include: plant one in a copy of the sources and expect
# the check to name it. Run with -DSOURCE_DIR=<the project> -DWORK_DIR=<a scratch folder>.
file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${SOURCE_DIR}/src/ DESTINATION ${WORK_DIR})
file(APPEND ${WORK_DIR}/extended/extended.cpp "#include \"numbers/numbers.hpp\"\n")
file(APPEND ${WORK_DIR}/numbers/numbers.cpp "#include \"screen/console.hpp\"\n")
file(APPEND ${WORK_DIR}/design/design_table.cpp "#include \"termination/termination.hpp\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DSRC_DIR=${WORK_DIR}
                        -P ${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake
                RESULT_VARIABLE status ERROR_VARIABLE output)
file(REMOVE_RECURSE ${WORK_DIR})
foreach(expected "extended/extended.cpp includes \"numbers/numbers.hpp\""
                 "numbers/numbers.cpp includes \"screen/console.hpp\""
                 "design/design_table.cpp includes \"termination/termination.hpp\"")
  string(FIND "${output}" "${expected}" at)
  if(status EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "the layer check missed: ${expected}\n${output}")
  endif()
endforeach()
