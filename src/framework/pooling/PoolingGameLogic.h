#pragma once
#include "platform/core/Behaviour.h"

namespace Pooling {

// Lets per-frame pre-warming run only outside matches: it pauses when a match
// starts and resumes on the way back to the lobby.
class PoolingGameLogic : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(PoolingGameLogic, Platform::Behaviour)
  void TogglePreloading(bool value);

 protected:
  void Awake() override;
};

}  // namespace Pooling
