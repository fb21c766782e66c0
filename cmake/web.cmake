# The web page: the program built to WebAssembly with the browser host, and the static files
# that show it behind xterm.js, all in <build>/page; installed into share/rhombic/web.
# xterm.js comes from web/node_modules (`npm ci` in web/, which scripts/web runs).
set(RHOMBIC_XTERM_DIR ${PROJECT_SOURCE_DIR}/web/node_modules/@xterm/xterm
    CACHE PATH "The @xterm/xterm package that the page ships")
if(NOT EXISTS ${RHOMBIC_XTERM_DIR}/lib/xterm.js OR NOT EXISTS ${RHOMBIC_XTERM_DIR}/css/xterm.css)
  message(FATAL_ERROR "no xterm.js in ${RHOMBIC_XTERM_DIR}: run `npm ci` in web/ first "
                      "(scripts/web does), or set RHOMBIC_XTERM_DIR")
endif()
set(rhombic_page_dir ${PROJECT_BINARY_DIR}/page)

add_library(rhombic_web_host STATIC src/hosts/web_terminal.cpp)   # the only emscripten includes
rhombic_target(rhombic_web_host)
target_link_libraries(rhombic_web_host PUBLIC rhombic_vt)

# rhombic.js (the glue) and rhombic.wasm. MODULARIZE: the page makes a fresh instance for each
# run from one compiled module; ASYNCIFY: the key wait gives the browser its turn.
# The panel's texts come from C functions of src/page/web_exports.cpp, called on an instance
# of its own that never runs main, so they never meet the program's sleeping stack.
add_executable(rhombic_web src/flow/web_main.cpp src/page/web_exports.cpp)
rhombic_target(rhombic_web)
target_link_libraries(rhombic_web PRIVATE rhombic_flow rhombic_page rhombic_web_host)
set_target_properties(rhombic_web PROPERTIES OUTPUT_NAME rhombic SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${rhombic_page_dir})
target_link_options(rhombic_web PRIVATE
  -sASYNCIFY -sMODULARIZE -sEXPORT_NAME=createRhombic -sENVIRONMENT=web
  -sFILESYSTEM=0 -sASYNCIFY_STACK_SIZE=65536
  -sEXPORTED_FUNCTIONS=_main,_rhombicPageText,_rhombicGroundName,_rhombicBandName,_rhombicBandFrequency,_rhombicBandDeck,_rhombicConvergenceDeck,_rhombicResistors,_rhombicPath,_rhombicPathModeBands,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8)

# rhombic_model.js and .wasm: the panel's model, the same code as rhombic-calc's, run by the
# NEC engine's worker on its nec2c's output (src/page/web_model_exports.cpp).
add_executable(rhombic_model_web src/page/web_model_exports.cpp)
rhombic_target(rhombic_model_web)
target_link_libraries(rhombic_model_web PRIVATE rhombic_page)
set_target_properties(rhombic_model_web PROPERTIES OUTPUT_NAME rhombic_model SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${rhombic_page_dir})
target_link_options(rhombic_model_web PRIVATE
  -sMODULARIZE -sEXPORT_NAME=createRhombicModel -sENVIRONMENT=worker -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH -sEXPORTED_FUNCTIONS=_rhombicModel,_rhombicModelRefined,_rhombicModelConverged,_rhombicRefinementDeck,_rhombicModelPlot,_rhombicOptimizeInputs,_rhombicOptimizeSetLists,_rhombicOptimizeSetPath,_rhombicOptimizeSetSite,_rhombicOptimizeBegin,_rhombicOptimizeStep,_rhombicOptimizeAheadCount,_rhombicOptimizeDeck,_rhombicOptimizeTake,_rhombicOptimizeState,_rhombicOptimizeText,_rhombicOptimizeTableText,_rhombicOptimizeStakeout,_rhombicOptimizeReport,_rhombicOptimizeBandFigures,_rhombicOptimizeModeBands,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8)

# The page's own files, and xterm's script without its pointer to a source map it lacks.
set(rhombic_page_files "")
foreach(name index.html page.css optimizer.js optimizer_worker.js panel.js rhombic_page.js
             manifest.webmanifest icon.svg)
  add_custom_command(OUTPUT ${rhombic_page_dir}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/${name} ${rhombic_page_dir}/${name}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/${name}
    VERBATIM)
  list(APPEND rhombic_page_files ${rhombic_page_dir}/${name})
endforeach()
# xterm's licence travels with its files.
set(rhombic_xterm_files ${rhombic_page_dir}/xterm.js ${rhombic_page_dir}/xterm.css
    ${rhombic_page_dir}/xterm-LICENSE.txt)
add_custom_command(OUTPUT ${rhombic_xterm_files}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${RHOMBIC_XTERM_DIR}/lib/xterm.js
          -DDESTINATION=${rhombic_page_dir}/xterm.js -P ${PROJECT_SOURCE_DIR}/cmake/copy_script.cmake
  COMMAND ${CMAKE_COMMAND} -E copy ${RHOMBIC_XTERM_DIR}/css/xterm.css ${rhombic_page_dir}/xterm.css
  COMMAND ${CMAKE_COMMAND} -E copy ${RHOMBIC_XTERM_DIR}/LICENSE ${rhombic_page_dir}/xterm-LICENSE.txt
  DEPENDS ${RHOMBIC_XTERM_DIR}/lib/xterm.js ${RHOMBIC_XTERM_DIR}/css/xterm.css
          ${RHOMBIC_XTERM_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/cmake/copy_script.cmake
  VERBATIM)
list(APPEND rhombic_page_files ${rhombic_xterm_files})

include(cmake/nec2c_wasm.cmake)   # the NEC-2 engine, in a Web Worker beside the program

# The service worker, its cache named after every file it keeps.
set(rhombic_kept_files ${rhombic_page_files} ${rhombic_nec2c_files})
foreach(name rhombic.js rhombic.wasm rhombic_model.js rhombic_model.wasm nec2c.js nec2c.wasm)
  list(APPEND rhombic_kept_files ${rhombic_page_dir}/${name})
endforeach()
add_custom_command(OUTPUT ${rhombic_page_dir}/service_worker.js
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/service_worker.js
          -DDESTINATION=${rhombic_page_dir}/service_worker.js "-DFILES=${rhombic_kept_files}"
          -P ${PROJECT_SOURCE_DIR}/cmake/service_worker.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/web/service_worker.js ${PROJECT_SOURCE_DIR}/cmake/service_worker.cmake
          ${rhombic_page_files} ${rhombic_nec2c_files} rhombic_web rhombic_model_web rhombic_nec2c
  VERBATIM)
list(APPEND rhombic_page_files ${rhombic_page_dir}/service_worker.js)
add_custom_target(rhombic_web_page ALL DEPENDS ${rhombic_page_files} rhombic_web rhombic_model_web
                  rhombic_nec2c_page)
install(FILES ${rhombic_page_files} ${rhombic_page_dir}/rhombic.js ${rhombic_page_dir}/rhombic.wasm
        ${rhombic_page_dir}/rhombic_model.js ${rhombic_page_dir}/rhombic_model.wasm
        DESTINATION ${CMAKE_INSTALL_DATADIR}/rhombic/web)
