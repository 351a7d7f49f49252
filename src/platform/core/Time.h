#pragma once

namespace Platform {

struct TimeState {
  float deltaTime = 0.f;
  float unscaledDeltaTime = 0.f;
  float fixedDeltaTime = 0.02f;
  float time = 0.f;
  float unscaledTime = 0.f;
  float timeScale = 1.f;
  int frameCount = 0;
  bool inFixedStep = false;
};

// Frame timing, written by the frame loop. Inside a fixed step deltaTime is
// the fixed step length (scaled), as engines report it.
class Time {
 public:
  static float deltaTime() { return s.inFixedStep ? s.fixedDeltaTime * s.timeScale : s.deltaTime; }
  static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
  static float fixedDeltaTime() { return s.fixedDeltaTime; }
  static float time() { return s.time; }
  static float unscaledTime() { return s.unscaledTime; }
  // Time since start-up, not slowed by the time scale. Headless runs advance
  // it by their fixed frame delta, so it never reads the wall clock.
  static float realtimeSinceStartup() { return s.unscaledTime; }
  static float timeScale() { return s.timeScale; }
  // A negative scale is taken as 0 (and logged).
  static void SetTimeScale(float scale);
  // A step that is not positive stops the fixed steps until a positive one is set (logged).
  static void SetFixedDeltaTime(float dt);
  static int frameCount() { return s.frameCount; }
  static bool inFixedTimeStep() { return s.inFixedStep; }

  // Frame loop only.
  static void BeginFrame(float unscaledDelta);
  static void SetInFixedStep(bool inside) { s.inFixedStep = inside; }
  static void Reset() { s = State{}; }

 private:
  using State = TimeState;
  static inline State s{};
};

inline void Time::BeginFrame(float unscaledDelta) {
  s.unscaledDeltaTime = unscaledDelta;
  s.deltaTime = unscaledDelta * s.timeScale;
  s.time += s.deltaTime;
  s.unscaledTime += unscaledDelta;
  ++s.frameCount;
}

}  // namespace Platform
