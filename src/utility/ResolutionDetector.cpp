/*
 * Keeps a static copy of the screen's size and safe area, filled once by the start-up hook and
 * refreshed each frame after PollInRuntime.
 */
#include "utility/ResolutionDetector.h"

#include "platform/app/Screen.h"
#include "platform/host/StartupHooks.h"
#include "platform/routines/Awaitables.h"

namespace Utility {
namespace {
// Initialising this constant is what registers Init.
const bool kHook = Platform::StartupHooks::Register(Platform::StartupPhase::AfterSceneLoad, 3,
                                                    "ResolutionDetector.Init", [] { ResolutionDetector::Init(); });
}

void ResolutionDetector::Capture() {
  _screenWidth = Platform::Screen::width();
  _screenHeight = Platform::Screen::height();
  _safeArea = Platform::Screen::safeArea();
}

void ResolutionDetector::Init() { Capture(); }

void ResolutionDetector::PollInRuntime() { Platform::RoutineRunner::Run(PollRoutine(), Platform::RoutinePhase::Frame); }

Platform::Routine ResolutionDetector::PollRoutine() {
  for (;;) {
    // Without this wait the endless loop would never yield to the frame.
    co_await Platform::NextFrame{};
    Capture();
  }
}

}  // namespace Utility
