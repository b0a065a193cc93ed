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
# rely on it. WebAssembly's own exceptions cost nothing until one is thrown, where the
# JavaScript way wraps every call that may throw in a trampoline out of the module and back.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# WebAssembly's later instructions, which every current browser runs: float-to-integer
# conversions that saturate instead of trapping (without them each conversion carries a
# range test and a branch) and bulk memory (copies and fills as single instructions rather
# than loops). SIMD made the game's frame no faster and the download 2 KiB larger.
add_compile_options(-mnontrapping-fptoint -mbulk-memory)
add_link_options(-mnontrapping-fptoint -mbulk-memory)
# Emscripten 3.1.6's libc++ has its coroutines under std::experimental only (src/play/
# Coroutine.h takes them from there), which clang 14 accepts with a warning about LLVM 15.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Sound goes through Emscripten's own OpenAL (Web Audio underneath), under the name the
# desktop's OpenAL Soft has.
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
set_target_properties(PkgConfig::OPENAL PROPERTIES INTERFACE_LINK_OPTIONS "-lopenal")

# The page's download has a budget (500 KiB gzipped for the WebAssembly). -O2 runs the game's
# frame as fast as -O3 there (7.3 against 7.2 µs a frame at level 20 with a unit dragged) in a
# module 12 KiB smaller gzipped; the libraries that run at start-up or on a player's tap rather
# than every frame are optimised for size in web/WebPage.cmake.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
