#pragma once

namespace Platform {

class Engine;

// Drives the frame loop with a fixed delta and no window (tests, benchmarks,
// balance runs).
class HeadlessHost {
 public:
  explicit HeadlessHost(Engine& engine, float frameDelta = 1.f / 60.f) : _engine(engine), _frameDelta(frameDelta) {}

  void RunFrames(int frames);
  // Runs whole frames until at least `seconds` of unscaled time have passed.
  void RunSeconds(float seconds);
  // Runs until the engine asks to quit or the frame limit is reached.
  void RunUntilQuit(int maxFrames);
  float frameDelta() const { return _frameDelta; }

 private:
  Engine& _engine;
  float _frameDelta;
};

}  // namespace Platform
