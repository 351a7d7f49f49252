# The browser build (WebAssembly): Debian's emscripten, and the libraries that
# web.sh compiles with it into build/web-deps/prefix.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(DASHERS_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build/web-deps/prefix" CACHE PATH
  "Where web.sh installed SDL2, ImGui, Recast/Detour, stb and GoogleTest for the browser")
get_filename_component(DASHERS_WEB_DEPS "${DASHERS_WEB_DEPS}" ABSOLUTE)
list(APPEND CMAKE_FIND_ROOT_PATH "${DASHERS_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${DASHERS_WEB_DEPS}")

# Test programs run under node; Node 20 runs this emscripten's output only
# without its built-in fetch.
set(CMAKE_CROSSCOMPILING_EMULATOR "node;--no-experimental-fetch" CACHE FILEPATH "" FORCE)

# C++ exceptions are the engine's failure mechanism: WebAssembly's own ones
# (emscripten's JavaScript-based exceptions do not link here).
set(CMAKE_C_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
