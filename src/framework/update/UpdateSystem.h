#pragma once
#include <cstddef>

#include "framework/update/IFixedUpdatable.h"
#include "framework/update/ILateUpdatable.h"
#include "framework/update/ISecondUpdatable.h"
#include "framework/update/IUpdatable.h"

namespace Platform {
class Routine;
}

namespace UpdateSys {

// The static per-frame dispatcher of the game's own objects: a frame pass
// (update, then second update), a fixed pass and a late pass, each driven by a
// routine of the engine's runners. Registration is buffered and takes effect
// at the start of the registry's next pass.
class UpdateSystem {
 public:
  static void StartUpdate(IUpdatable* element);
  static void StopUpdate(IUpdatable* element);
  static void StartSecondUpdate(ISecondUpdatable* element);
  static void StopSecondUpdate(ISecondUpdatable* element);
  static void StartFixedUpdate(IFixedUpdatable* element);
  static void StopFixedUpdate(IFixedUpdatable* element);
  static void StartLateUpdate(ILateUpdatable* element);
  static void StopLateUpdate(ILateUpdatable* element);

  static float TimeScale();
  static void SetTimeScale(float scale);
  static float TimeTotal();

  // Number of active objects of the frame registry (diagnostics and tests).
  static std::size_t UpdateCount();
  // Room for this many registered elements (frame updates, and each other
  // kind), so registering and unregistering during play allocates nothing.
  static void Reserve(std::size_t frameUpdates, std::size_t otherUpdates);

 private:
  friend struct UpdateSystemStartup;
  static void Init();
  static Platform::Routine FrameRoutine();
  static Platform::Routine FixedRoutine();
  static Platform::Routine LateRoutine();
};

}  // namespace UpdateSys
