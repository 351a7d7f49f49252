#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Bounds.h"
#include "platform/core/Math.h"

namespace Platform {

class PhysicsWorld;
class Rigidbody;
struct WorldShape;

// Base of the shapes. A collider takes part in physics while it is enabled
// and its object is active: it joins the engine's physics world in OnEnable
// and leaves it in OnDisable (which is how disabling, deactivating and
// destroying end its contacts). It belongs to the rigid body on its own
// object or its nearest ancestor, and is static without one.
class Collider : public Behaviour {
 public:
  DASHERS_COMPONENT(Collider, Behaviour)
  ~Collider() override;

  const Vector3& center() const { return _center; }
  void SetCenter(const Vector3& center);
  bool isTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool trigger);

  // World-space axis-aligned bounds of the shape as the transforms stand now.
  Bounds bounds() const;
  Rigidbody* attachedRigidbody() const;

  // The shape placed in the world from the current transforms.
  virtual WorldShape ComputeWorldShape() const = 0;

 protected:
  Collider() = default;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Called by the shapes' setters.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  Vector3 _center{0.f};
  bool _isTrigger = false;
  PhysicsWorld* _world = nullptr;  // the world it joined last
  int _slot = -1;                  // its place in that world while it takes part
};

}  // namespace Platform
