# Fails when a source folder includes from a folder it may not see. Each folder may include
# itself and the folders listed for it; a folder sees only what is below it in the build order
# (framework <- engine <- audio <- data <- rules <- game folders <- solver <- editor <- play
# <- main),
# so a library never needs one linked after it. Run as: cmake -DSRC=<src folder> -P this file.
set(allowed_framework "")
set(allowed_engine framework)
set(allowed_sdk framework engine)
set(allowed_audio framework engine)
set(allowed_data framework engine)
set(allowed_rules data)
set(allowed_towers framework engine audio data rules)
set(allowed_camera framework engine audio data rules)
set(allowed_tutorial framework engine audio data rules)
set(allowed_ui framework engine audio data rules)
set(allowed_level framework engine audio data rules towers camera tutorial ui)
set(allowed_ads framework engine sdk audio data)
set(allowed_analytics framework engine sdk audio data ads)
set(allowed_app framework engine sdk audio data rules towers camera tutorial ui level ads
    analytics)
set(allowed_solver framework engine data rules)
set(allowed_editor framework engine data rules tutorial solver)
set(allowed_play framework engine sdk audio data rules towers camera tutorial ui level ads
    analytics app solver)
set(allowed_main framework engine sdk audio data rules towers camera tutorial ui level ads
    analytics app solver editor play)

# Within the engine, the two backends sit above the engine's own subfolders, and nothing of
# the engine outside them may see SDL or the page.
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)
set(failures "")
foreach(folder ${folders})
  if(NOT IS_DIRECTORY ${SRC}/${folder})
    continue()
  endif()
  if(NOT DEFINED allowed_${folder})
    string(APPEND failures "src/${folder}: a folder with no place in the layering\n")
    continue()
  endif()
  file(GLOB_RECURSE sources ${SRC}/${folder}/*.h ${SRC}/${folder}/*.cpp)
  foreach(source ${sources})
    file(RELATIVE_PATH relative ${SRC} ${source})
    file(STRINGS ${source} includes REGEX "^#include \"[a-z_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" target "${line}")
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" path "${line}")
      if(target STREQUAL folder)
        if(folder STREQUAL "engine" AND path MATCHES "^engine/(sdl|web)/"
           AND NOT relative MATCHES "^engine/(sdl|web)/")
          string(APPEND failures "src/${relative}: includes ${path}, a backend\n")
        endif()
        continue()
      endif()
      list(FIND allowed_${folder} ${target} found)
      if(found EQUAL -1)
        string(APPEND failures "src/${relative}: includes ${path}, above src/${folder}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "layering broken:\n${failures}")
endif()
