/*
 * Keeps the renderer's bend parameters in step with a pivot and computes where bent points and
 * orientations lie on the CPU. Enabling pushes the parameters and starts a late-phase routine that
 * pushes them again each frame; disabling pushes zero strength. Both paths and the CPU transforms
 * take the pivot from PivotPosition, so they agree on it.
 */
#include "platform/bend/WorldBendController.h"

#include "platform/core/GameObject.h"
#include "platform/render/WorldBend.h"
#include "platform/routines/Awaitables.h"

namespace Platform {

Vector3 WorldBendController::PivotPosition() const {
  if (Transform* p = _pivot.Get()) return p->position();
  return _pivotPosition;
}

Vector3 WorldBendController::TransformPosition(const Vector3& worldPoint) const {
  return WorldBend::BendPoint({PivotPosition(), strength}, worldPoint);
}

Quaternion WorldBendController::TransformRotation(const Vector3& worldPoint, const Vector3& forward,
                                                  const Vector3& right) const {
  const WorldBendParams b{PivotPosition(), strength};
  // Bend two short steps along the object's axes and rebuild the frame.
  const float step = 0.5f;
  Vector3 at = WorldBend::BendPoint(b, worldPoint);
  Vector3 f = WorldBend::BendPoint(b, worldPoint + SafeNormalize(forward) * step) - at;
  Vector3 r = WorldBend::BendPoint(b, worldPoint + SafeNormalize(right) * step) - at;
  // The order of the product matters: on flat ground, forward (0,0,1) crossed with right (1,0,0)
  // gives (0,1,0), up. Parallel directions give no normal, and world up stands in below.
  Vector3 up = SafeNormalize(glm::cross(f, r));
  return LookRotation(f, up == Vec3::zero ? Vec3::up : up);
}

void WorldBendController::UpdateShaderData() { WorldBend::Set({PivotPosition(), strength}); }

void WorldBendController::Awake() { gameObject().SetTag(Tag); }

void WorldBendController::OnEnable() {
  UpdateShaderData();
  StartRoutine(Follow(), RoutinePhase::Late);
}

// Zero strength means no drop, so the picture goes flat, while the strength field keeps its value
// for the next enable.
void WorldBendController::OnDisable() { WorldBend::Set({PivotPosition(), 0.f}); }

// The pivot moves every frame; the uniforms follow it after the game moved it.
Routine WorldBendController::Follow() {
  for (;;) {
    UpdateShaderData();
    co_await NextFrame{};
  }
}

}  // namespace Platform
