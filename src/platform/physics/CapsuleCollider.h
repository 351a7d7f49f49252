#pragma once
#include "platform/physics/Collider.h"

namespace Platform {

// A capsule along the transform's up (y) axis. Height is end to end,
// caps included; the radius scales by the larger of the x and z scales and
// the height by the y scale.
class CapsuleCollider : public Collider {
 public:
  DASHERS_COMPONENT(CapsuleCollider, Collider)
  float radius() const { return _radius; }
  void SetRadius(float radius);
  float height() const { return _height; }
  void SetHeight(float height);
  WorldShape ComputeWorldShape() const override;

 private:
  float _radius = 0.5f;
  float _height = 2.f;
};

}  // namespace Platform
