# Fails unless LICENSE and doc/copyright (the Debian package's copyright file) state the same
# terms: the copyright line, and the MIT text line for line, where doc/copyright indents each
# line by one blank and writes an empty line as " .".
file(READ ${SOURCE_DIR}/doc/copyright copyright)

string(REGEX MATCH "\nCopyright: ([^\n]+)" copyright_line "${copyright}")
set(holder "${CMAKE_MATCH_1}")
string(REGEX MATCH "\nLicense: MIT\n(( [^\n]*\n?)+)" terms "${copyright}")
set(terms "${CMAKE_MATCH_1}")
if(NOT holder OR NOT terms)
  message(FATAL_ERROR "doc/copyright has no Copyright: line or no License: MIT paragraph")
endif()
string(REGEX REPLACE "(^|\n) \\.(\n|$)" "\\1\\2" terms "${terms}")
string(REGEX REPLACE "(^|\n) \\.(\n|$)" "\\1\\2" terms "${terms}")   # two blank lines in a row
string(REGEX REPLACE "(^|\n) " "\\1" terms "${terms}")
string(REGEX REPLACE "\n$" "" terms "${terms}")

file(READ ${SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "^([^\n]*)\n\n([^\n]*)\n\n" head "${licence}")
set(title "${CMAKE_MATCH_1}")
set(notice "${CMAKE_MATCH_2}")
string(LENGTH "${head}" head_length)
string(SUBSTRING "${licence}" ${head_length} -1 licence_terms)
string(REGEX REPLACE "\n$" "" licence_terms "${licence_terms}")
if(NOT title STREQUAL "MIT License")
  message(FATAL_ERROR "LICENSE begins with '${title}', not 'MIT License'")
endif()
if(NOT notice STREQUAL "Copyright (c) ${holder}")
  message(FATAL_ERROR "LICENSE says '${notice}', doc/copyright 'Copyright: ${holder}'")
endif()
if(NOT licence_terms STREQUAL terms)
  message(FATAL_ERROR "LICENSE's terms differ from doc/copyright's License: MIT paragraph")
endif()
