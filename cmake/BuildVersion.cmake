# Writes the build's version (the commit, and "-dirty" with changes not yet
# committed) into a source file, rewritten only when it changes. Run at every
# build: a replay names the build that recorded it, and only that build plays
# it back.
#   cmake -DSOURCE_DIR=... -DOUT=... -P cmake/BuildVersion.cmake
execute_process(COMMAND git -C "${SOURCE_DIR}" describe --always --dirty --abbrev=12
  OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR version STREQUAL "")
  set(version "unknown")
endif()
set(text "// Written by cmake/BuildVersion.cmake at build time.\n#include \"app/BuildVersion.h\"\n\nconst char* App::BuildVersion() { return \"${version}\"; }\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
