# The layer check must see an upward include: plant one in a copy of the sources for each layer
# that has a rule of its own, and expect the check to name every one of them.
# Run with -DSOURCE_DIR=<the project> -DWORK_DIR=<a scratch folder>.
# Each plant is <file>=<what it includes>: a header of src/, or <a platform header>.
set(plants
    "extended/extended.cpp=numbers/numbers.hpp"           # the soft-float knows no program
    "numbers/numbers.cpp=screen/console.hpp"
    "design/design_table.cpp=termination/termination.hpp"
    "design/rhombus_geometry.cpp=export/records.hpp"      # the geometry is below its writers
    "export/records.cpp=calc/arguments.hpp"
    "screen/headless_terminal.cpp=vt/key_decoder.hpp"     # the in-memory host needs no VT
    "vt/vt_host_core.cpp=hosts/posix_terminal.hpp"        # the core is below every host
    "vt/renderer.cpp=<unistd.h>"                          # no platform header below the hosts
    "hosts/web_terminal.cpp=flow/program.hpp"
    "flow/program.cpp=hosts/posix_terminal.hpp"           # only the entry points name a host
    "flow/web_main.cpp=page/page_texts.hpp"               # the page's back end is no part of
    "calc/option_value.cpp=page/page_model.hpp"           # the program or of rhombic-calc,
    "page/page_model.cpp=flow/program.hpp"                # nor theirs of it
    "calc/commands/design/design_commands.cpp=flow/program.hpp"   # a command's room is calc's
    "termination/resistor_count.cpp=export/calculation.hpp")      # below the calculations

file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${SOURCE_DIR}/src/ DESTINATION ${WORK_DIR})
set(expected_problems "")
foreach(plant IN LISTS plants)
  string(REGEX REPLACE "=.*$" "" source "${plant}")
  string(REGEX REPLACE "^[^=]*=" "" header "${plant}")
  if(NOT EXISTS ${WORK_DIR}/${source})
    message(FATAL_ERROR "no ${source} to plant an include in: the plants need a new home")
  endif()
  if(header MATCHES "^<")
    file(APPEND ${WORK_DIR}/${source} "#include ${header}\n")
    list(APPEND expected_problems "${source}: host header outside")
  else()
    file(APPEND ${WORK_DIR}/${source} "#include \"${header}\"\n")
    list(APPEND expected_problems "${source} includes \"${header}\"")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -DSRC_DIR=${WORK_DIR}
                        -P ${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake
                RESULT_VARIABLE status ERROR_VARIABLE output)
file(REMOVE_RECURSE ${WORK_DIR})
foreach(expected IN LISTS expected_problems)
  string(FIND "${output}" "${expected}" at)
  if(status EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "the layer check missed: ${expected}\n${output}")
  endif()
endforeach()
