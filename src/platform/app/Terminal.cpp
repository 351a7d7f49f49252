#include "platform/app/Terminal.h"

#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Platform {

bool IsTerminal(int fd) {
#ifdef __EMSCRIPTEN__
  // A page has no terminal; under node each standard stream knows its own.
  // No === here: as C++ tokens it comes out as "== =", which is no JavaScript.
  return EM_ASM_INT(
             {
               if (typeof process == 'undefined') return 0;
               var s = $0 == 1 ? process.stdout : $0 == 2 ? process.stderr : null;
               return s && s.isTTY ? 1 : 0;
             },
             fd) != 0;
#else
  return ::isatty(fd) == 1;
#endif
}

}  // namespace Platform
