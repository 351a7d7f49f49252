/*
 * Keeps start-up callbacks in one process-wide list sorted by order and, on demand, runs those of
 * the requested phase.
 */
#include "platform/host/StartupHooks.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Platform {
namespace {
struct Hook {
  StartupPhase phase;
  int order;
  std::string name;
  std::function<void()> run;
};
std::vector<Hook>& Hooks() {
  // Built on first use, so a static initialiser in another source file can register before this
  // file's own statics are set up.
  static std::vector<Hook> hooks;
  return hooks;
}
}  // namespace

bool StartupHooks::Register(StartupPhase phase, int order, const char* name, std::function<void()> hook) {
  auto& hooks = Hooks();
  hooks.push_back({phase, order, name, std::move(hook)});
  std::stable_sort(hooks.begin(), hooks.end(), [](const Hook& a, const Hook& b) { return a.order < b.order; });
  return true;
}

void StartupHooks::Run(StartupPhase phase) {
  auto& hooks = Hooks();
  for (std::size_t i = 0; i < hooks.size(); ++i)
    if (hooks[i].phase == phase) hooks[i].run();
}

}  // namespace Platform
