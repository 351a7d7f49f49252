#pragma once
#include "framework/update/IAnyUpdatable.h"

namespace UpdateSys {

// Called once per frame.
class IUpdatable : public virtual IAnyUpdatable {
 public:
  virtual void OnSystemUpdate(float deltaTime) = 0;
};

}  // namespace UpdateSys
