#pragma once
#include "platform/physics/Collider.h"

namespace Platform {

// A sphere; the radius scales by the largest absolute axis of the world scale.
class SphereCollider : public Collider {
 public:
  DASHERS_COMPONENT(SphereCollider, Collider)
  float radius() const { return _radius; }
  void SetRadius(float radius);
  WorldShape ComputeWorldShape() const override;

 private:
  float _radius = 0.5f;
};

}  // namespace Platform
