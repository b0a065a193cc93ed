# The browser game: the canvas backend, the web start-up and the page, assembled in
# STACKSIEGE_WEB_DIR (build/web) so that any static file server serves it as it is.
set(STACKSIEGE_WEB_DIR ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where the page is assembled")

stacksiege_library(ss_engine_web engine/web ss_engine)
stacksiege_library(ss_main_web main/web ss_main ss_engine_web)

# What runs at start-up or at a player's tap, not in every frame, is optimised for size, to keep
# the download within its budget (web/WebToolchain.cmake): reading content and saved progress,
# the SDK bindings and what reports to them, the tutorials, scripts and the program's start.
foreach(cold ss_data ss_sdk ss_ads ss_analytics ss_tutorial ss_play ss_main)
  target_compile_options(${cold} PRIVATE -Os)
endforeach()

add_executable(stacksiege ${CMAKE_SOURCE_DIR}/src/main/entry/WebMain.cpp)
target_link_libraries(stacksiege PRIVATE ss_main_web)
set_target_properties(stacksiege PROPERTIES SUFFIX ".js"
                                            RUNTIME_OUTPUT_DIRECTORY ${STACKSIEGE_WEB_DIR})
target_link_options(stacksiege PRIVATE
  # The game runs a turn from each animation frame (web/engine-glue.js) and returns to the
  # browser between them: nothing waits inside the module.
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=1
  -sEXPORTED_RUNTIME_METHODS=FS,callMain,ccall
  --pre-js ${CMAKE_SOURCE_DIR}/web/engine-glue.js)
set_property(TARGET stacksiege APPEND PROPERTY LINK_DEPENDS
             ${CMAKE_SOURCE_DIR}/web/engine-glue.js)

# The editor's verdict worker: the content check and the solver, in a module a Web Worker runs
# (the game's own module needs the page's window).
add_executable(stacksiege-verdict ${CMAKE_SOURCE_DIR}/src/main/entry/VerdictWorkerMain.cpp)
target_link_libraries(stacksiege-verdict PRIVATE ss_editor)
set_target_properties(stacksiege-verdict PROPERTIES SUFFIX ".js"
                                                    RUNTIME_OUTPUT_DIRECTORY ${STACKSIEGE_WEB_DIR})
target_link_options(stacksiege-verdict PRIVATE
  -sENVIRONMENT=worker
  -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_FUNCTIONS=_main,_ss_judge_level
  -sEXPORTED_RUNTIME_METHODS=FS,ccall)

# The page, its fonts, the shipped content and the service worker, beside the WebAssembly.
file(GLOB_RECURSE page_inputs CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/web/page/* ${CMAKE_SOURCE_DIR}/content/*)
add_custom_target(web ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DWEB_DIR=${STACKSIEGE_WEB_DIR}
          -DFONT_DIR=${STACKSIEGE_FONT_DIR} -P ${CMAKE_SOURCE_DIR}/web/AssemblePage.cmake
  DEPENDS stacksiege stacksiege-verdict ${page_inputs} ${CMAKE_SOURCE_DIR}/web/AssemblePage.cmake
  COMMENT "Assembling the page in ${STACKSIEGE_WEB_DIR}"
  VERBATIM)
