/*
 * Runs the game one frame at a time and keeps the pointer to the current engine. Frame passes the
 * delta through the input journal first, so the clock, the input and the services see the delta
 * the journal gave back. Game time collects in an accumulator that pays for fixed steps, and what
 * is left carries over to the next frame. Engines nest: each remembers the one before it and puts
 * it back when destroyed.
 */
#include "platform/host/Engine.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/app/Input.h"
#include "platform/app/Screen.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/host/EngineService.h"
#include "platform/host/StartupHooks.h"
#include "platform/log/Log.h"
#include "platform/replay/InputJournal.h"
#include "platform/routines/Routine.h"

namespace Platform {
namespace {
Engine* g_engine = nullptr;
// Built on first call, so static initialisers in other files can register whatever order they run
// in.
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

bool Engine::RegisterReset(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
  return true;
}

// The resets run before g_engine moves, so Instance() still gives the previous engine (or none)
// during them; the Scene is built after, and its construction already finds this one.
Engine::Engine() : _previous(g_engine) {
  Time::Reset();
  Random::Reset();
  RoutineRunner::Reset();
  Input::Reset();
  Screen::Reset();
  Application::Reset();
  for (auto& r : Resets()) r();
  g_engine = this;
  _scene = std::make_unique<Scene>();
}

// The scene goes first, while Instance() still answers with this engine. Nested engines must be
// destroyed newest first, since _previous is put back unconditionally.
Engine::~Engine() {
  _scene.reset();
  RoutineRunner::Reset();
  g_engine = _previous;
}

// Needs a live engine; ask HasInstance() first where there may be none.
Engine& Engine::Instance() { return *g_engine; }
bool Engine::HasInstance() { return g_engine != nullptr; }

void Engine::Boot(const std::function<void(Scene&)>& buildScene) {
  StartupHooks::Run(StartupPhase::BeforeSceneLoad);
  if (buildScene) buildScene(*_scene);
  StartupHooks::Run(StartupPhase::AfterSceneLoad);
}

void Engine::AddService(EngineService* service) { _services.push_back(service); }

void Engine::RemoveService(EngineService* service) {
  _services.erase(std::remove(_services.begin(), _services.end(), service), _services.end());
}

void Engine::Frame(float unscaledDelta) {
  // Everything entering the simulation passes the journal: recorded, or given back by a replay.
  unscaledDelta = InputJournal::BeginFrame(unscaledDelta, *_scene);
  Time::BeginFrame(unscaledDelta);
  Input::BeginFrame();
  InputJournal::AfterInputPromoted();
  for (std::size_t i = 0; i < _services.size(); ++i) _services[i]->PumpInput();

  const float fixedDt = Time::fixedDeltaTime();
  _fixedAccumulator += Time::deltaTime();
  int steps = 0;
  // The small tolerance lets a step run when rounding leaves the sum a hair short. With a step of
  // 0.02 and 0.05 collected, two steps run and 0.01 waits.
  while (fixedDt > 0.f && _fixedAccumulator + 1e-6f >= fixedDt && steps < kMaxFixedStepsPerFrame) {
    _fixedAccumulator -= fixedDt;
    ++steps;
    Time::SetInFixedStep(true);
    RoutineRunner::BeginFixedStep();
    _scene->RunEngineFixedUpdates();
    RoutineRunner::Step(RoutinePhase::Fixed, fixedDt * Time::timeScale(), fixedDt);
    for (std::size_t i = 0; i < _services.size(); ++i) _services[i]->FixedStep(fixedDt);
    Time::SetInFixedStep(false);
  }
  // With a step of 0.02 and 0.2 collected, eight steps use 0.16 and the remaining 0.04 is warned
  // about and dropped. A remainder shorter than one step is cleared without a warning.
  if (steps == kMaxFixedStepsPerFrame) {
    if (_fixedAccumulator + 1e-6f >= fixedDt && !_toldStepCap) {
      _toldStepCap = true;  // once per engine: a slow machine would say it every frame
      Log::Warning("Engine:: a frame needed more than " + std::to_string(kMaxFixedStepsPerFrame) +
                   " fixed steps; the game time beyond them is dropped (said once)");
    }
    _fixedAccumulator = 0.f;
  }

  _scene->RunStarts();
  RoutineRunner::Step(RoutinePhase::Frame, Time::deltaTime(), Time::unscaledDeltaTime());
  RoutineRunner::Step(RoutinePhase::Late, Time::deltaTime(), Time::unscaledDeltaTime());
  for (std::size_t i = 0; i < _services.size(); ++i) _services[i]->Render();
  _scene->ProcessDestroyQueue();
  RoutineRunner::Reap();
  for (std::size_t i = 0; i < _services.size(); ++i) _services[i]->EndOfFrame();
  InputJournal::EndFrame(*_scene);
}

void Engine::NotifyFocus(bool focused) {
  if (InputJournal::Notice(true, focused)) _scene->BroadcastApplicationFocus(focused);
}
void Engine::NotifyPause(bool paused) {
  if (InputJournal::Notice(false, paused)) _scene->BroadcastApplicationPause(paused);
}

}  // namespace Platform
