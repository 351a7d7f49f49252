#pragma once
#include <functional>

namespace Platform {

enum class StartupPhase { BeforeSceneLoad, AfterSceneLoad };

// Run-once start-up hooks. Services register theirs from a static initialiser
// in their own source file, so linking a service is what installs its hook.
// Hooks of a phase run by ascending order, then by registration.
class StartupHooks {
 public:
  static bool Register(StartupPhase phase, int order, const char* name, std::function<void()> hook);
  static void Run(StartupPhase phase);
};

}  // namespace Platform
