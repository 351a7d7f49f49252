#include "platform/app/BrowserStorage.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/app/DataFile.h"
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
  static const bool page = EM_ASM_INT({ return typeof window !== "undefined" && typeof indexedDB !== "undefined" && !!Module.dashersStore; }) != 0;
  // clang-format on
  return page;
}

std::function<int()>& Pending() {
  static std::function<int()> start;
  return start;
}

// Browser frames until the read-in has answered (another tab may hold the
// game until this one takes it over); then the game starts in place of this
// loop.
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
  EM_ASM({ Module.dashersStore.open(); });
  emscripten_set_main_loop(&WaitForStorage, 0, 1);
  return 0;
}

bool BrowserStorage::Save(const std::string& path, std::span<const std::uint8_t> bytes) {
  DataFile::WriteAtomically(path, bytes);
  if (!InPage()) return true;
  return EM_ASM_INT({ return Module.dashersStore.save(UTF8ToString($0)) ? 1 : 0; }, path.c_str()) != 0;
}

bool BrowserStorage::durable() {
  if (!InPage()) return true;
  return EM_ASM_INT({ return Module.dashersStore.owner && Module.dashersStore.opened ? 1 : 0; }) != 0;
}

void BrowserStorage::Flush() {
  if (InPage()) EM_ASM({ Module.dashersStore.flush(); });
}

#else

const char* BrowserStorage::Root() { return ""; }
int BrowserStorage::Open(std::function<int()> start) { return start(); }
bool BrowserStorage::Save(const std::string& path, std::span<const std::uint8_t> bytes) {
  DataFile::WriteAtomically(path, bytes);
  return true;
}
bool BrowserStorage::durable() { return true; }
void BrowserStorage::Flush() {}

#endif

std::vector<std::uint8_t> BrowserStorage::Load(const std::string& path, std::size_t maxBytes) {
  return DataFile::ReadAll(path, maxBytes);
}

}  // namespace Platform
