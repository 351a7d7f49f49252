#pragma once
#include "platform/core/Component.h"

namespace Platform {
class CapsuleCollider;
}

namespace Dashers::Tower {

// Fits the dasher's capsule to the height of its stack.
class BodyCollider : public Platform::Component {
 public:
  DASHERS_COMPONENT(BodyCollider, Platform::Component)
  Platform::CapsuleCollider* _collider = nullptr;

  void SetHeight(float height);
};

}  // namespace Dashers::Tower
