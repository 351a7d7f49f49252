/*
 * Moves the camera rig toward its target's position plus the transposer's offset, once per frame
 * in a late-phase routine started on enable. Warps and forced poses write the transform directly,
 * and the next step continues from there.
 */
#include "platform/camera/VirtualCamera.h"

#include <cmath>

#include "platform/camera/CameraTransposer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/routines/Awaitables.h"

namespace Platform {

void VirtualCamera::SetFollow(Transform* target) { _follow = target; }

CameraTransposer* VirtualCamera::transposer() const { return GetComponent<CameraTransposer>(); }

void VirtualCamera::OnEnable() { StartRoutine(LateLoop(), RoutinePhase::Late); }

Routine VirtualCamera::LateLoop() {
  for (;;) {
    Step(Time::deltaTime());
    co_await NextFrame{};
  }
}

void VirtualCamera::Step(float deltaTime) {
  Transform* target = _follow.Get();
  CameraTransposer* stage = transposer();
  if (!target || !stage || !stage->enabled()) return;
  Vector3 desired = target->position() + stage->followOffset;
  Vector3 current = transform().position();
  Vector3 next;
  for (int axis = 0; axis < 3; ++axis) {
    // Damping is per axis and independent of frame rate: with d = 1, one 0.5 s step closes about
    // 90 % of the gap and two close about 99 %.
    float d = stage->damping[axis];
    // Exponential approach: after `d` seconds about 99 % of the gap is closed.
    float t = d <= 0.f || deltaTime <= 0.f ? 1.f : 1.f - std::exp(-4.6f * deltaTime / d);
    // When no time passes, a damped axis holds still, while an undamped one still snaps to its
    // goal.
    next[axis] = current[axis] + (desired[axis] - current[axis]) * (deltaTime <= 0.f && d > 0.f ? 0.f : t);
  }
  transform().SetPosition(next);
}

void VirtualCamera::OnTargetObjectWarped(Transform* target, const Vector3& delta) {
  if (target != _follow.Get()) return;
  transform().SetPosition(transform().position() + delta);
}

void VirtualCamera::ForceCameraPosition(const Vector3& position, const Quaternion& rotation) {
  transform().SetPositionAndRotation(position, rotation);
}

}  // namespace Platform
