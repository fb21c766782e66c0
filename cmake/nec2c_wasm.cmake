# The NEC-2 engine of the page: nec2c, compiled from Debian's source package (fetched at
# configure time by cmake/nec2c_source.cmake; never part of this repository) into nec2c.js
# and nec2c.wasm, which web/nec_worker.js runs in a Web Worker.
# Included from web.cmake; everything lands in the page folder beside the program.
include(cmake/nec2c_source.cmake)

# The engine's C without our warnings (its code is not ours to change), at the web preset's
# -Os: -O2 and -O3 give the same output, 2 to 4 % more bytes and no speed beyond the noise of
# bench/nec_wasm_bench.mjs.
enable_language(C)
add_executable(rhombic_nec2c ${rhombic_nec2c_sources})
target_compile_definitions(rhombic_nec2c PRIVATE "PACKAGE_STRING=\"${rhombic_nec2c_package}\"")
target_compile_options(rhombic_nec2c PRIVATE -w)
set_target_properties(rhombic_nec2c PROPERTIES OUTPUT_NAME nec2c SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${rhombic_page_dir})
# MODULARIZE: the worker makes a fresh instance for each deck from one compiled module, so no
# state of one run reaches the next; main runs only when called (INVOKE_RUN=0). EXIT_RUNTIME:
# nec2c's exit() flushes and closes its files and gives its status back to callMain. The deck
# and the output live in emscripten's in-memory file system; a long deck's matrix grows memory.
target_link_options(rhombic_nec2c PRIVATE
  -sMODULARIZE -sEXPORT_NAME=createNec2c -sENVIRONMENT=worker -sINVOKE_RUN=0 -sEXIT_RUNTIME
  -sALLOW_MEMORY_GROWTH -sEXPORTED_RUNTIME_METHODS=callMain,FS)

# The worker and the page's side of it; nec2c's copyright (public domain) travels with it.
set(rhombic_nec2c_files ${rhombic_page_dir}/nec_worker.js ${rhombic_page_dir}/nec_engine.js
    ${rhombic_page_dir}/nec2c-copyright.txt)
add_custom_command(OUTPUT ${rhombic_nec2c_files}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/nec_worker.js
          ${PROJECT_SOURCE_DIR}/web/nec_engine.js ${rhombic_page_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${rhombic_nec2c_source}/debian/copyright
          ${rhombic_page_dir}/nec2c-copyright.txt
  DEPENDS ${PROJECT_SOURCE_DIR}/web/nec_worker.js ${PROJECT_SOURCE_DIR}/web/nec_engine.js
          ${rhombic_nec2c_source}/debian/copyright
  VERBATIM)
add_custom_target(rhombic_nec2c_page ALL DEPENDS ${rhombic_nec2c_files} rhombic_nec2c)

install(FILES ${rhombic_nec2c_files} ${rhombic_page_dir}/nec2c.js ${rhombic_page_dir}/nec2c.wasm
        DESTINATION ${CMAKE_INSTALL_DATADIR}/rhombic/web)
