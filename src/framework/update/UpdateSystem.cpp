/*
 * Drives the registered objects once per frame, fixed step or late phase. A startup hook launches
 * three endless routines, and each wakes in its phase, scales the time step and runs a pass over
 * its registry. Start and Stop calls only write that registry's buffers, so they take effect when
 * its next pass begins.
 */
#include "framework/update/UpdateSystem.h"

#include "framework/update/UpdateRegistry.h"
#include "platform/core/Time.h"
#include "platform/host/Engine.h"
#include "platform/host/StartupHooks.h"
#include "platform/log/Log.h"
#include "platform/routines/Awaitables.h"

namespace UpdateSys {
namespace {

struct State {
  float timeScale = 1.f;
  float timeTotal = 0.f;
  UpdateRegistry<IUpdatable> updates;
  UpdateRegistry<ISecondUpdatable> secondUpdates;
  UpdateRegistry<IFixedUpdatable> fixedUpdates;
  UpdateRegistry<ILateUpdatable> lateUpdates;
};

State& S() {
  static State s;
  return s;
}

// Flushing comes first because the loop walks the live set by reference. Calls made from inside an
// update touch only the buffers, so the items do not shift under the index.
template <class T, class Call>
void Pass(UpdateRegistry<T>& registry, const char* prefix, Call&& call) {
  registry.Flush();
  const auto& items = registry.active.items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    T* element = items[i];
    // Removed members leave null holes until the set is compacted.
    if (!element) continue;
    try {
      call(element);
    } catch (...) {
      Platform::Log::Error(DescribeUpdateFailure(prefix, std::current_exception()));
      // One failing element does not end the pass for the others. It leaves this registry at the
      // next flush, so it is not called again unless restarted, but its registrations for other
      // kinds of update stay.
      registry.Stop(element);
    }
  }
}

// Clear empties the buffers as well as the active set; otherwise a pending Start would carry an
// object of the old scene into the next one.
const bool kUpdateReset = Platform::Engine::RegisterReset([] {
  State& s = S();
  s.timeScale = 1.f;
  s.timeTotal = 0.f;
  s.updates.Clear();
  s.secondUpdates.Clear();
  s.fixedUpdates.Clear();
  s.lateUpdates.Clear();
});

}  // namespace

struct UpdateSystemStartup {
  static void Run() { UpdateSystem::Init(); }
};

namespace {
const bool kUpdateHook = Platform::StartupHooks::Register(Platform::StartupPhase::AfterSceneLoad, 0,
                                                          "UpdateSystem.Init", &UpdateSystemStartup::Run);
}

void UpdateSystem::StartUpdate(IUpdatable* e) { S().updates.Start(e); }
void UpdateSystem::StopUpdate(IUpdatable* e) { S().updates.Stop(e); }
void UpdateSystem::StartSecondUpdate(ISecondUpdatable* e) { S().secondUpdates.Start(e); }
void UpdateSystem::StopSecondUpdate(ISecondUpdatable* e) { S().secondUpdates.Stop(e); }
void UpdateSystem::StartFixedUpdate(IFixedUpdatable* e) { S().fixedUpdates.Start(e); }
void UpdateSystem::StopFixedUpdate(IFixedUpdatable* e) { S().fixedUpdates.Stop(e); }
void UpdateSystem::StartLateUpdate(ILateUpdatable* e) { S().lateUpdates.Start(e); }
void UpdateSystem::StopLateUpdate(ILateUpdatable* e) { S().lateUpdates.Stop(e); }

float UpdateSystem::TimeScale() { return S().timeScale; }
void UpdateSystem::SetTimeScale(float scale) { S().timeScale = scale; }
float UpdateSystem::TimeTotal() { return S().timeTotal; }
// Objects still waiting in the insert buffer are not counted until the next frame pass flushes
// them.
std::size_t UpdateSystem::UpdateCount() { return S().updates.active.size(); }

void UpdateSystem::Reserve(std::size_t frameUpdates, std::size_t otherUpdates) {
  State& s = S();
  s.updates.Reserve(frameUpdates);
  s.secondUpdates.Reserve(otherUpdates);
  s.fixedUpdates.Reserve(otherUpdates);
  s.lateUpdates.Reserve(otherUpdates);
}

void UpdateSystem::Init() {
  Platform::RoutineRunner::Run(FrameRoutine(), Platform::RoutinePhase::Frame);
  Platform::RoutineRunner::Run(FixedRoutine(), Platform::RoutinePhase::Fixed);
  Platform::RoutineRunner::Run(LateRoutine(), Platform::RoutinePhase::Late);
}

Platform::Routine UpdateSystem::FrameRoutine() {
  for (;;) {
    co_await Platform::NextFrame{};
    State& s = S();
    const float dt = Platform::Time::deltaTime() * s.timeScale;
    // Added before the passes, so updates read a total that includes this frame. A delta of 0.02
    // at scale 0.5 adds 0.01.
    s.timeTotal += dt;
    Pass(s.updates, "[Update] Unhandled ex:: ", [dt](IUpdatable* e) { e->OnSystemUpdate(dt); });
    // Runs after the whole first pass and flushes its own registry, so an object that registers
    // here during OnSystemUpdate is called in the same frame. Both passes share one dt, even if an
    // update changes the scale between them.
    Pass(s.secondUpdates, "[Update] Unhandled ex:: ", [dt](ISecondUpdatable* e) { e->OnSystemSecondUpdate(dt); });
  }
}

Platform::Routine UpdateSystem::FixedRoutine() {
  for (;;) {
    co_await Platform::NextFrame{};  // in the fixed phase: the next fixed step
    State& s = S();
    const float dt = Platform::Time::fixedDeltaTime() * s.timeScale;
    Pass(s.fixedUpdates, "[FixedUpdate] Unhandled ex:: ", [dt](IFixedUpdatable* e) { e->OnSystemFixedUpdate(dt); });
  }
}

Platform::Routine UpdateSystem::LateRoutine() {
  for (;;) {
    co_await Platform::NextFrame{};
    State& s = S();
    // The scale is read afresh here, so a change made during the frame's updates already applies.
    const float dt = Platform::Time::deltaTime() * s.timeScale;
    Pass(s.lateUpdates, "[LateUpdate] Unhandled ex:: ", [dt](ILateUpdatable* e) { e->OnSystemLateUpdate(dt); });
  }
}

}  // namespace UpdateSys
