#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace Platform {

class CameraTransposer;

// A camera rig that follows a target at the offset of its transposer stage.
// It moves its own transform (the object that carries the Camera) in the late
// phase, after the game has moved things, and keeps its rotation.
class VirtualCamera : public Behaviour {
 public:
  DASHERS_COMPONENT(VirtualCamera, Behaviour)
  void SetFollow(Transform* target);
  Transform* Follow() const { return _follow.Get(); }
  // The transposer stage on this object (null when there is none).
  CameraTransposer* transposer() const;

  // The target jumped by `delta` (a teleport): move along at once, no sweep.
  void OnTargetObjectWarped(Transform* target, const Vector3& delta);
  // Puts the rig at a pose now, without damping.
  void ForceCameraPosition(const Vector3& position, const Quaternion& rotation);

  // One late-phase step (exposed for tests and tools).
  void Step(float deltaTime);

 protected:
  void OnEnable() override;

 private:
  Routine LateLoop();
  Weak<Transform> _follow;
};

}  // namespace Platform
