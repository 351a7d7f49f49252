# The browser build's dependencies (see cmake/EmscriptenToolchain.cmake): the
# same Debian packages, compiled with em++ by web.sh, and the system's
# header-only libraries through folders of their own.
set(web_include ${DASHERS_WEB_DEPS}/include)
set(web_lib ${DASHERS_WEB_DEPS}/lib)
foreach(lib SDL2 imgui Recast Detour DetourCrowd stb)
  if(NOT EXISTS ${web_lib}/lib${lib}.a)
    message(FATAL_ERROR "${web_lib}/lib${lib}.a is missing: build the browser version with ./web.sh")
  endif()
endforeach()

add_library(dashers_external INTERFACE)
target_include_directories(dashers_external SYSTEM INTERFACE
  ${web_include}/SDL2 ${web_include}/imgui ${web_include} ${web_include}/stb)
target_link_libraries(dashers_external INTERFACE
  ${web_lib}/libimgui.a ${web_lib}/libSDL2.a ${web_lib}/libDetourCrowd.a ${web_lib}/libDetour.a
  ${web_lib}/libRecast.a ${web_lib}/libstb.a)
# spdlog and fmt as headers only; WebGL 2 for the context, IndexedDB for the
# saved data, and the two helpers SDL's audio calls from its inline script.
target_compile_definitions(dashers_external INTERFACE
  GLM_ENABLE_EXPERIMENTAL GLM_FORCE_SILENT_WARNINGS SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
# This clang calls its coroutines (<experimental/coroutine>) deprecated, and
# JavaScript written inline (EM_ASM) names its arguments $0, $1.
target_compile_options(dashers_external INTERFACE
  -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)
target_link_options(dashers_external INTERFACE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -lidbfs.js
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/tools/web/library_funcs.json)

add_library(CLI11_headers INTERFACE)
add_library(CLI11::CLI11 ALIAS CLI11_headers)
