#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace Platform {

// The scene's curved-world controller: bends the world around a pivot point
// (a transform, or a fixed position when none is set) and hands the shader
// its uniforms. The CPU images of points and rotations use the same formula
// as the vertex shader, so objects can be put where the picture shows them.
class WorldBendController : public Behaviour {
 public:
  DASHERS_COMPONENT(WorldBendController, Behaviour)
  static constexpr const char* Tag = "WorldBendController";

  float strength = 0.0035f;  // drop per squared unit of ground distance

  void SetBendPivotPoint(Transform* pivot) { _pivot = pivot; }
  Transform* BendPivotPoint() const { return _pivot.Get(); }
  void SetBendPivotPointPosition(const Vector3& position) { _pivotPosition = position; }
  // The pivot's position now: the pivot transform's, else the fixed one.
  Vector3 PivotPosition() const;

  // Where a world point appears on the bent surface.
  Vector3 TransformPosition(const Vector3& worldPoint) const;
  // The orientation of the bent surface at a point, for an object whose flat
  // forward and right directions are given.
  Quaternion TransformRotation(const Vector3& worldPoint, const Vector3& forward, const Vector3& right) const;

  // Pushes the current pivot and strength to the renderer.
  void UpdateShaderData();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Follow();
  Weak<Transform> _pivot;
  Vector3 _pivotPosition{0.f};
};

}  // namespace Platform
