#pragma once
#include <array>
#include <vector>

#include "framework/update/IFixedUpdatable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class Collider;
class Path;
class Rigidbody;
class Seeker;
}  // namespace Platform
namespace ClosedSpace {
class RealObject;
class TeleporterTarget;
}  // namespace ClosedSpace
namespace Presentation {
class ShaderAnimator;
}

namespace Foods {

// Makes a food item wander about the level on paths from the path finder,
// playing its run and idle states on itself and on its mirrored copies.
class Walker : public Platform::Behaviour, public UpdateSys::IFixedUpdatable {
 public:
  DASHERS_COMPONENT(Walker, Platform::Behaviour)
  // Template fields.
  float _speed = 5.f;
  float _findDestRadius = 10.f;
  float _repathDealy = 5.f;
  float _moveDirInterpolationSpeed = 5.f;
  float _tickDelay = 0.15f;
  int _runAnimIndex = 2;
  int _idleAnimIndex = 0;
  Platform::Seeker* _seeker = nullptr;
  ClosedSpace::RealObject* _realObject = nullptr;
  Presentation::ShaderAnimator* _animator = nullptr;
  Platform::Rigidbody* _rigidbody = nullptr;
  Platform::Transform* _transform = nullptr;
  // Wrapping across an edge: the zones are re-found with the body's bounds.
  ClosedSpace::TeleporterTarget* _teleporterTarget = nullptr;
  Platform::Collider* _bodyCollider = nullptr;

  void StartWander();
  void StopWander();
  void EnableKinematic();
  void DisableKinematic();
  void ResetAngularVelocity();
  void OnPathComplete(Platform::Path& path);
  void OnSystemFixedUpdate(float deltaTime) override;

  void SetMovementDirection(const Platform::Vector3& direction);
  // The next destination: within the radius of the walker on each axis,
  // clamped to the level square.
  Platform::Vector3 FindDestRelativelyToSelf() const;

  const Platform::Vector3& MovementDirection() const { return _movementDirection; }
  const std::vector<Platform::Vector3>& Waypoints() const { return _path; }
  bool HasWaypoints() const { return _hasPath; }
  int PathIndex() const { return _pathIndex; }
  const Platform::Vector3& MoveDest() const { return _moveDest; }
  float LastRepathTime() const { return _lastRepathTime; }
  bool HasClaimedPath() const { return _claimedPath != nullptr; }
  bool IsWandering() const { return _wandering; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnTeleported();
  void TraversePath();
  void Repath();
  bool FindMovementDirection(Platform::Vector3& direction);
  void ReleaseClaimedPath();
  void PlayState(int index);
  Platform::Transform& Root() const;

  float _lastRepathTime = 0.f;
  Platform::Path* _claimedPath = nullptr;
  std::vector<Platform::Vector3> _path;
  bool _hasPath = false;  // a waypoint list exists (it may be empty)
  int _pathIndex = 0;
  Platform::Vector3 _movementDirection{0.f};
  Platform::Vector3 _moveDest{0.f};
  float _lastTickTime = 0.f;
  bool _wandering = false;
  std::array<Platform::Collider*, 4> _hitsBuffer{};
};

}  // namespace Foods
