#pragma once
#include "framework/update/ITickUpdatable.h"

namespace Platform {
class Routine;
}

namespace UpdateSys {

// Calls objects at their own tick rate. After each tick the next one is
// scheduled at the rate plus a small random jitter, so objects sharing a rate
// spread over neighbouring frames.
class TickUpdateSystem {
 public:
  static constexpr float DistributionMinRange = -0.02f;
  static constexpr float DistributionMaxRange = 0.02f;

  static void StartTickUpdate(ITickUpdatable* element);
  static void StopTickUpdate(ITickUpdatable* element);

 private:
  friend struct TickUpdateSystemStartup;
  static void Init();
  static Platform::Routine TickRoutine();
};

}  // namespace UpdateSys
