#pragma once
#include "framework/update/IAnyUpdatable.h"

namespace UpdateSys {

// Called once per frame in the late phase.
class ILateUpdatable : public virtual IAnyUpdatable {
 public:
  virtual void OnSystemLateUpdate(float deltaTime) = 0;
};

}  // namespace UpdateSys
