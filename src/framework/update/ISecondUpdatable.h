#pragma once
#include "framework/update/IAnyUpdatable.h"

namespace UpdateSys {

// Called once per frame, after every OnSystemUpdate of that frame.
class ISecondUpdatable : public virtual IAnyUpdatable {
 public:
  virtual void OnSystemSecondUpdate(float deltaTime) = 0;
};

}  // namespace UpdateSys
