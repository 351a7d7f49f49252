#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

class PhysicsWorld;

// A body that the physics step moves. Dynamic bodies integrate their velocity
// and are pushed out of the solid colliders they run into (the velocity into
// the surface is removed); kinematic bodies go where MovePosition and
// MoveRotation send them and push dynamic ones aside. The body's pose is its
// transform's. Rotation can be frozen (the step never tips a body over; a
// frozen body ignores its angular velocity).
class Rigidbody : public Component {
 public:
  DASHERS_COMPONENT(Rigidbody, Component)
  ~Rigidbody() override;

  const Vector3& velocity() const { return _velocity; }
  void SetVelocity(const Vector3& v) { _velocity = v; }
  // Radians per second about the axis.
  const Vector3& angularVelocity() const { return _angularVelocity; }
  void SetAngularVelocity(const Vector3& w) { _angularVelocity = w; }
  bool isKinematic() const { return _isKinematic; }
  void SetIsKinematic(bool kinematic);
  bool freezeRotation() const { return _freezeRotation; }
  void SetFreezeRotation(bool freeze) { _freezeRotation = freeze; }

  Vector3 position() const;
  void SetPosition(const Vector3& p);  // teleports at once
  Quaternion rotation() const;
  void SetRotation(const Quaternion& r);
  // Goes there in the next physics step.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& r);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  Vector3 _velocity{0.f};
  Vector3 _angularVelocity{0.f};
  bool _isKinematic = false;
  bool _freezeRotation = false;
  bool _hasTargetPosition = false;
  bool _hasTargetRotation = false;
  Vector3 _targetPosition{0.f};
  Quaternion _targetRotation = Identity();
  PhysicsWorld* _world = nullptr;  // the world it joined last
  bool _registered = false;
  std::vector<int> _slots;  // its colliders' places in the world, in creation order
};

}  // namespace Platform
