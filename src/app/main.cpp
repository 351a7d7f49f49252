#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "platform/app/BrowserStorage.h"

// Sanitizer builds only: the display and GL driver libraries keep allocations
// to the end of the process, which are not ours.
extern "C" const char* __lsan_default_options() { return "suppressions=" DASHERS_SOURCE_DIR "/tests/lsan.supp"; }

int main(int argc, char** argv) {
  App::CommandLine options;
  if (auto exitCode = options.Parse(argc, argv)) return *exitCode;
  // In a browser page the saved data is read in first; the game starts after.
  return Platform::BrowserStorage::Open([options] { return App::GameSession::Run(options); });
}
