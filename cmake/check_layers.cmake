# Fails when an include under src/ runs up the layers, or a host header appears outside the
# terminal hosts. Each layer may include itself and the layers listed beside it, no others:
#   numbers <- screen <- {terminal, sheet} <- {design, termination} <- {flow, calc}
# Only the entry points flow/main.cpp and flow/web_main.cpp, of the program's own files, name
# a host in terminal/.
# Run with -DSOURCE_DIR=<the project>; -DSRC_DIR=<a tree> checks another tree of sources.
cmake_policy(VERSION 3.20)
if(NOT SRC_DIR)
  set(SRC_DIR ${SOURCE_DIR}/src)
endif()

set(allowed_numbers     numbers)
set(allowed_screen      screen numbers)
set(allowed_terminal    terminal screen numbers)
set(allowed_sheet       sheet screen numbers)
set(allowed_design      design sheet screen numbers)
set(allowed_termination termination sheet screen numbers)
set(allowed_flow        flow design termination sheet screen numbers)
set(allowed_calc        calc design termination sheet screen numbers)
set(layers numbers screen terminal sheet design termination flow calc)

# Host headers: the system's own interfaces, allowed in the terminal hosts alone.
set(host_header_pattern
    "#[ \t]*include[ \t]*<(termios|unistd|poll|signal|fcntl|emscripten|sys/[a-z_]+)(\\.h|/[a-z_]+\\.h)>")

set(problems "")
file(GLOB_RECURSE sources RELATIVE ${SRC_DIR} ${SRC_DIR}/*.cpp ${SRC_DIR}/*.hpp)
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[a-z_]+" layer "${source}")
  if(NOT layer IN_LIST layers)
    list(APPEND problems "${source}: in no layer (${layers})")
    continue()
  endif()
  set(allowed ${allowed_${layer}})
  if(source STREQUAL "flow/main.cpp" OR source STREQUAL "flow/web_main.cpp")
    list(APPEND allowed terminal)
  endif()
  file(STRINGS ${SRC_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*" "\\1" target "${line}")
    string(REGEX MATCH "^[a-z_]+/" target_layer "${target}")
    string(REGEX REPLACE "/$" "" target_layer "${target_layer}")
    if(NOT target_layer IN_LIST allowed)
      list(APPEND problems "${source} includes \"${target}\": ${layer}/ may include ${allowed}")
    endif()
  endforeach()
  if(NOT layer STREQUAL "terminal")
    file(STRINGS ${SRC_DIR}/${source} hosts REGEX "${host_header_pattern}")
    if(hosts)
      list(APPEND problems "${source}: host header outside terminal/: ${hosts}")
    endif()
  endif()
endforeach()

list(LENGTH sources total)
if(total LESS 20)
  message(FATAL_ERROR "found only ${total} sources under ${SRC_DIR}: the pattern no longer matches")
endif()
if(problems)
  string(REPLACE ";" "\n" problems "${problems}")
  message(FATAL_ERROR "includes that break the layers:\n${problems}")
endif()
