#pragma once
#include "framework/update/IAnyUpdatable.h"

namespace UpdateSys {

// Called once per fixed physics step.
class IFixedUpdatable : public virtual IAnyUpdatable {
 public:
  virtual void OnSystemFixedUpdate(float deltaTime) = 0;
};

}  // namespace UpdateSys
