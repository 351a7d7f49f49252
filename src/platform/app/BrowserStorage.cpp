#include "platform/app/BrowserStorage.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/log/Log.h"

namespace Platform {

#ifdef __EMSCRIPTEN__
namespace {
constexpr const char* kRoot = "/persist";

// The same build also runs as a node program (tests, headless runs), where
// files are the machine's own and there is no browser storage.
bool InPage() {
  // JavaScript inside: the C++ formatter would break its operators.
  // clang-format off
  static const bool page = EM_ASM_INT({ return typeof window !== "undefined" && typeof indexedDB !== "undefined"; }) != 0;
  // clang-format on
  return page;
}

std::function<int()>& Pending() {
  static std::function<int()> start;
  return start;
}

// Browser frames until the read-in has answered; then the game starts in
// place of this loop.
void WaitForStorage() {
  const int state = EM_ASM_INT({ return Module.dashersStorage | 0; });
  if (state == 0) return;
  emscripten_cancel_main_loop();
  if (state == 2) Log::Warning("BrowserStorage:: Could not read the saved data; starting fresh");
  auto start = std::move(Pending());
  start();
}
}  // namespace

const char* BrowserStorage::Root() { return InPage() ? kRoot : ""; }

int BrowserStorage::Open(std::function<int()> start) {
  if (!InPage()) return start();
  Pending() = std::move(start);
  // JavaScript inside: the C++ formatter would break its operators.
  // clang-format off
  EM_ASM(
      {
        var root = UTF8ToString($0);
        Module.dashersStorage = 0;
        try {
          FS.mkdir(root);
          FS.mount(IDBFS, {}, root);
        } catch (e) {
          Module.dashersStorage = 2;
          return;
        }
        FS.syncfs(true, function(err) { Module.dashersStorage = err ? 2 : 1; });
      },
      kRoot);
  // clang-format on
  emscripten_set_main_loop(&WaitForStorage, 0, 1);
  return 0;
}

void BrowserStorage::Flush() {
  if (!InPage()) return;
  // JavaScript inside: the C++ formatter would break its operators.
  // clang-format off
  EM_ASM({
    FS.syncfs(false, function(err) {
      if (err) console.warn("BrowserStorage:: Could not write the saved data: " + err);
    });
  });
  // clang-format on
}

#else

const char* BrowserStorage::Root() { return ""; }
int BrowserStorage::Open(std::function<int()> start) { return start(); }
void BrowserStorage::Flush() {}

#endif

}  // namespace Platform
