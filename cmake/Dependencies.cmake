# Every dependency is a Debian package (see play.sh / test.sh).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenGL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(CLI11 REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(SPDLOG REQUIRED IMPORTED_TARGET spdlog)

find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)

# The third-party stack behind src/platform. Only the platform library links it
# publicly in headers' terms; game code must not include these headers.
add_library(dashers_external INTERFACE)
target_link_libraries(dashers_external INTERFACE
  PkgConfig::SDL2 PkgConfig::IMGUI PkgConfig::SPDLOG OpenGL::GL
  ${RECAST_LIB} ${DETOUR_LIB} ${DETOUR_CROWD_LIB}
  nlohmann_json::nlohmann_json Threads::Threads ${CMAKE_DL_LIBS})
target_include_directories(dashers_external SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
if(TARGET glm::glm)
  target_link_libraries(dashers_external INTERFACE glm::glm)
endif()
target_compile_definitions(dashers_external INTERFACE GLM_ENABLE_EXPERIMENTAL GLM_FORCE_SILENT_WARNINGS)
