# Warnings and sanitizers shared by every target of the project.
add_library(dashers_options INTERFACE)
target_compile_options(dashers_options INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(dashers_options INTERFACE -Wshadow=local)
endif()
# Float results must not depend on the compiler or the target: no contraction
# into fused multiply-adds, no fast-math reordering. A replay recorded in the
# browser plays back on the desktop only if both round every step alike.
target_compile_options(dashers_options INTERFACE -ffp-contract=off -fno-fast-math)
foreach(flags IN ITEMS CMAKE_CXX_FLAGS CMAKE_CXX_FLAGS_${CMAKE_BUILD_TYPE})
  string(TOUPPER "${flags}" flags)
  if("${${flags}}" MATCHES "-ffast-math|-Ofast|-ffp-contract=(fast|on)|-funsafe-math-optimizations")
    message(FATAL_ERROR "${flags} (${${flags}}) lets the compiler change float results; replays need them exact")
  endif()
endforeach()
if(DASHERS_WERROR)
  target_compile_options(dashers_options INTERFACE -Werror)
endif()
if(DASHERS_SANITIZE)
  target_compile_options(dashers_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(dashers_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(dashers_options INTERFACE ${PROJECT_SOURCE_DIR}/src)

# dashers_library(name dir... DEPS libs...): a static library of every .cpp
# below the given folders.
function(dashers_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_UNPARSED_ARGUMENTS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(stub ${PROJECT_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${stub} "// ${name} has no sources yet\n")
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC dashers_options ${ARG_DEPS})
  dashers_unity(${name})
endfunction()

# dashers_unity(target): compiles the target's files a batch at a time when
# DASHERS_UNITY is on, so the standard, third-party and shared project headers
# are parsed once per batch instead of once per file.
function(dashers_unity name)
  if(DASHERS_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${DASHERS_UNITY_BATCH})
    # A file-local type used in a class of that file is no fault once the file
    # is included into a batch.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# dashers_native_tool(name source variable): a build-time tool that runs on
# this machine, built from the source on the platform library. The browser
# build cannot run what it compiles: it is given the native build's binary in
# the cache variable (web.sh builds that first). Sets <name>_command to what
# runs the tool.
function(dashers_native_tool name source variable)
  if(EMSCRIPTEN)
    set(${variable} "" CACHE FILEPATH "The native ${name} the browser build runs")
    if(NOT EXISTS "${${variable}}")
      message(FATAL_ERROR "${variable} (${${variable}}) is not there: build the browser version with ./web.sh")
    endif()
    set(${name}_command "${${variable}}" PARENT_SCOPE)
  else()
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE platform)
    set(${name}_command ${name} PARENT_SCOPE)
  endif()
endfunction()
