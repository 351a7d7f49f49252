/*
 * Ticks registered objects at their own intervals from one endless routine that wakes every frame.
 * Starts and stops only fill the registry's buffers, and the flush at the top of a pass applies
 * them. The countdown lives in the object itself: the routine lowers it by the frame time and
 * refills it after a tick.
 */
#include "framework/update/TickUpdateSystem.h"

#include "framework/update/UpdateRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/host/Engine.h"
#include "platform/host/StartupHooks.h"
#include "platform/log/Log.h"
#include "platform/routines/Awaitables.h"

namespace UpdateSys {
namespace {
UpdateRegistry<ITickUpdatable>& Tickables() {
  static UpdateRegistry<ITickUpdatable> registry;
  return registry;
}
const bool kReset = Platform::Engine::RegisterReset([] { Tickables().Clear(); });
}  // namespace

struct TickUpdateSystemStartup {
  static void Run() { TickUpdateSystem::Init(); }
};

namespace {
const bool kHook = Platform::StartupHooks::Register(Platform::StartupPhase::AfterSceneLoad, 1, "TickUpdateSystem.Init",
                                                    &TickUpdateSystemStartup::Run);
}

void TickUpdateSystem::StartTickUpdate(ITickUpdatable* e) { Tickables().Start(e); }
void TickUpdateSystem::StopTickUpdate(ITickUpdatable* e) { Tickables().Stop(e); }

void TickUpdateSystem::Init() { Platform::RoutineRunner::Run(TickRoutine(), Platform::RoutinePhase::Frame); }

Platform::Routine TickUpdateSystem::TickRoutine() {
  for (;;) {
    co_await Platform::NextFrame{};
    auto& registry = Tickables();
    registry.Flush();
    // This is not multiplied by UpdateSystem's time scale, so changing that scale leaves tick
    // intervals alone.
    const float dt = Platform::Time::deltaTime();
    const auto& items = registry.active.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      ITickUpdatable* e = items[i];
      if (!e) continue;
      try {
        float remaining = e->TimeBeforeTickUpdate() - dt;
        if (remaining > 0.f) {
          e->SetTimeBeforeTickUpdate(remaining);
          continue;
        }
        e->OnSystemTickUpdate(dt);
        // Written after the tick, so it overwrites any countdown the object set during it. A rate
        // of 0.5 gives about 0.48 to 0.52 seconds.
        e->SetTimeBeforeTickUpdate(e->UpdateTickRate() +
                                   Platform::Random::Range(DistributionMinRange, DistributionMaxRange));
      } catch (...) {
        Platform::Log::Error(DescribeUpdateFailure("[Update] Unhandled ex:: ", std::current_exception()));
        // Takes effect at the next flush, so the current walk continues undisturbed.
        registry.Stop(e);
      }
    }
  }
}

}  // namespace UpdateSys
