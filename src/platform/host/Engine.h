#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace Platform {

class Scene;
class EngineService;

// The frame loop. One Frame(dt): input; fixed steps while the accumulator
// allows (engine FixedUpdates, fixed-phase routines, services' fixed step,
// i.e. physics); Start of new components; frame-phase routines; late-phase
// routines; rendering; the destroy queue.
//
// Creating an Engine resets the static engine services (time, random, the
// routine runners and whatever registered a reset), so each one starts clean.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Instance();
  static bool HasInstance();

  Scene& scene() { return *_scene; }

  // Before-scene hooks, the scene's construction, after-scene hooks.
  void Boot(const std::function<void(Scene&)>& buildScene = {});
  void Frame(float unscaledDelta);

  void AddService(EngineService* service);
  void RemoveService(EngineService* service);

  // Focus and pause, as the host reports them (a closing window is a pause).
  void NotifyFocus(bool focused);
  void NotifyPause(bool paused);

  bool quitRequested() const { return _quitRequested; }
  void RequestQuit() { _quitRequested = true; }

  // Most fixed steps one frame may run (keeps a slow frame from spiralling);
  // the time beyond them is dropped, and the first drop is logged.
  static constexpr int kMaxFixedStepsPerFrame = 8;

  // Static state that must start clean with each engine registers here.
  static bool RegisterReset(std::function<void()> reset);

 private:
  std::unique_ptr<Scene> _scene;
  std::vector<EngineService*> _services;
  float _fixedAccumulator = 0.f;
  bool _toldStepCap = false;
  bool _quitRequested = false;
  Engine* _previous = nullptr;
};

}  // namespace Platform
