#pragma once
#include "platform/core/Component.h"

namespace Obstacles {

// A level obstacle that deflects a dasher running into it and pushes it away.
class BounceObstacle : public Platform::Component {
 public:
  DASHERS_COMPONENT(BounceObstacle, Platform::Component)
  float _pushAwayForce = 5.f;

  void OnCollisionEnter(const Platform::Collision& collision) override;
};

}  // namespace Obstacles
