#include "dashers/tower/BodyCollider.h"

#include "platform/core/Math.h"
#include "platform/physics/CapsuleCollider.h"

namespace Dashers::Tower {

void BodyCollider::SetHeight(float height) {
  if (!_collider) return;
  _collider->SetHeight(height);
  float radius = _collider->radius();
  // The lower bound wins when the stack is shorter than the radius.
  _collider->SetCenter(Platform::Vector3(0.f, Platform::Mathf::Clamp(height * 0.5f, radius, height), 0.f));
}

}  // namespace Dashers::Tower
