# What the browser build needs before the libraries are defined (included when em++ compiles).

# Debian's nlohmann-json is the one library shared with the desktop build. It is seen through a
# folder that holds only it: the rest of /usr/include is the host's C library, which em++ must
# never mix with its own.
find_path(STACKSIEGE_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
set(json_folder ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${json_folder})
file(CREATE_LINK ${STACKSIEGE_JSON_INCLUDE}/nlohmann ${json_folder}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${json_folder})

# Emscripten leaves exception catching off unless asked; the framework and the content checks
# rely on it.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Sound goes through Emscripten's own OpenAL (Web Audio underneath), under the name the
# desktop's OpenAL Soft has.
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
set_target_properties(PkgConfig::OPENAL PROPERTIES INTERFACE_LINK_OPTIONS "-lopenal")
