#pragma once
#include <cstddef>
#include <functional>

#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace Platform {

class Transform;
class RectTransform;

// Makes and drives tweens. They advance once per frame, in the frame phase,
// by the scaled frame delta (Time::deltaTime), starting in the frame after
// they were made; a tween whose target was destroyed ends silently. Slots are
// pooled and running tweens allocate nothing per frame. The default ease is
// OutQuad (sequences: Linear over their timeline).
class Tweens {
 public:
  static Tween Scale(Transform& target, const Vector3& to, float duration);
  static Tween Scale(Transform& target, float to, float duration);
  static Tween Scale(RectTransform& target, const Vector3& to, float duration);
  static Tween Scale(RectTransform& target, float to, float duration);
  // Local rotation to Euler angles (degrees), the short way.
  static Tween LocalRotate(Transform& target, const Vector3& eulerTo, float duration);
  static Tween LocalRotate(RectTransform& target, const Vector3& eulerTo, float duration);
  static Tween LocalRotateQuaternion(Transform& target, const Quaternion& to, float duration);
  // World rotation to Euler angles (degrees).
  static Tween Rotate(Transform& target, const Vector3& eulerTo, float duration);
  // A plain value from `from` to `to`, handed to `setter` every frame.
  static Tween To(std::function<void(float)> setter, float from, float to, float duration);
  static Sequence MakeSequence();

  // Tweens on the target, and sequences holding one: Complete jumps them to
  // their end, Kill stops them. Both return how many top-level tweens they ended.
  static int Complete(const Transform& target);
  static int Kill(const Transform& target, bool complete = false);
  static bool IsTweening(const Transform& target);

  // Running top-level tweens (sequences count once).
  static int ActiveCount();
  // Makes room for `count` tweens alive at once, so starting them later
  // allocates nothing.
  static void Reserve(std::size_t count);
  // Frame loop (the driving routine calls it); exposed for tools and tests.
  static void Step(float scaledDelta, float unscaledDelta);
  static void Reset();

 private:
  friend class Tween;
  friend class Sequence;
};

}  // namespace Platform
