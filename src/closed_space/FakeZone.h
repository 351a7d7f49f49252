#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ClosedSpace {

// A zone's reference point carried across an edge.
class FakeZone : public Platform::Component {
 public:
  DASHERS_COMPONENT(FakeZone, Platform::Component)
  Platform::Transform* _center = nullptr;

  Platform::Vector3 CenterPosition() const;
};

}  // namespace ClosedSpace
