#pragma once
#include "framework/update/IAnyUpdatable.h"

namespace UpdateSys {

// Called at its own rate, with a small jitter, by the tick dispatcher.
class ITickUpdatable : public virtual IAnyUpdatable {
 public:
  // Seconds left until the next tick; read and written by the dispatcher.
  virtual float TimeBeforeTickUpdate() const = 0;
  virtual void SetTimeBeforeTickUpdate(float value) = 0;
  // Seconds between ticks.
  virtual float UpdateTickRate() const = 0;
  virtual void OnSystemTickUpdate(float dt) = 0;
};

}  // namespace UpdateSys
