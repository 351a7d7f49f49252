#pragma once

namespace Platform {

// A service that plugs into the frame loop (input, physics, rendering...).
// Services are called in the order they were added.
class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual void PumpInput() {}
  // After the fixed updates and fixed-phase routines of one fixed step.
  virtual void FixedStep(float fixedDelta) { (void)fixedDelta; }
  virtual void Render() {}
  // After the destroy queue of a frame was processed.
  virtual void EndOfFrame() {}
};

}  // namespace Platform
