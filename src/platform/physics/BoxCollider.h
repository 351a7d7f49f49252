#pragma once
#include "platform/physics/Collider.h"

namespace Platform {

// A box oriented by its transform; size is the full edge lengths before scale.
class BoxCollider : public Collider {
 public:
  DASHERS_COMPONENT(BoxCollider, Collider)
  const Vector3& size() const { return _size; }
  void SetSize(const Vector3& size);
  WorldShape ComputeWorldShape() const override;

 private:
  Vector3 _size{1.f};
};

}  // namespace Platform
