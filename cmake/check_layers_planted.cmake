# The layer check must see an upward include: plant one in a copy of the sources and expect
# the check to name it. Run with -DSOURCE_DIR=<the project> -DWORK_DIR=<a scratch folder>.
file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${SOURCE_DIR}/src/ DESTINATION ${WORK_DIR})
file(APPEND ${WORK_DIR}/numbers/numbers.cpp "#include \"screen/console.hpp\"\n")
file(APPEND ${WORK_DIR}/design/design_table.cpp "#include \"termination/termination.hpp\"\n")
file(APPEND ${WORK_DIR}/design/rhombus_geometry.cpp "#include \"export/records.hpp\"\n")
file(APPEND ${WORK_DIR}/export/records.cpp "#include \"calc/arguments.hpp\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DSRC_DIR=${WORK_DIR}
                        -P ${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake
                RESULT_VARIABLE status ERROR_VARIABLE output)
file(REMOVE_RECURSE ${WORK_DIR})
foreach(expected "numbers/numbers.cpp includes \"screen/console.hpp\""
                 "design/design_table.cpp includes \"termination/termination.hpp\""
                 "design/rhombus_geometry.cpp includes \"export/records.hpp\""
                 "export/records.cpp includes \"calc/arguments.hpp\"")
  string(FIND "${output}" "${expected}" at)
  if(status EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "the layer check missed: ${expected}\n${output}")
  endif()
endforeach()
