/*
 * Animates a transform's scale at constant speed. UpdateScale stores target, speed and callback
 * and starts the updates; each update moves CurrentScale towards the target through SetScale,
 * until it arrives and the updates stop. Subclasses can redirect both ends by overriding those
 * two.
 */
#include "presentation/ScaleAdjuster.h"

#include <limits>
#include <utility>

#include "framework/update/UpdateSystemExt.h"
#include "platform/core/Transform.h"

namespace Presentation {

Platform::Transform& ScaleAdjuster::Target() const { return _transform ? *_transform : transform(); }

Platform::Vector3 ScaleAdjuster::CurrentScale() const { return Target().localScale(); }

void ScaleAdjuster::UpdateScale(const Platform::Vector3& scale) { UpdateScale(scale, _defaultTime, nullptr); }

void ScaleAdjuster::UpdateScale(const Platform::Vector3& scale, Callback onScaleUpdated) {
  UpdateScale(scale, _defaultTime, std::move(onScaleUpdated));
}

void ScaleAdjuster::UpdateScale(const Platform::Vector3& scale, float time, Callback onScaleUpdated) {
  SetParameters(scale, time, std::move(onScaleUpdated));
  UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void ScaleAdjuster::SetParameters(const Platform::Vector3& scale, float time, Callback onScaleUpdated) {
  _destScale = glm::max(scale, _minScale);
  // From (1, 1, 1) to (1, 3, 1) in 0.5 s the distance is 2 and the speed 4, so a 0.1 s step covers
  // 0.4.
  const float distance = glm::length(scale - CurrentScale());
  // No time means no animation: the next step lands on the target.
  _currentScaleAdjustSpeed = time > 0.f ? distance / time : std::numeric_limits<float>::max();
  _onScaleUpdated = std::move(onScaleUpdated);
}

void ScaleAdjuster::OnSystemUpdate(float deltaTime) { DoLogic(deltaTime); }

void ScaleAdjuster::DoLogic(float deltaTime) {
  const Platform::Vector3 next =
      Platform::MoveTowards(CurrentScale(), _destScale, _currentScaleAdjustSpeed * deltaTime);
  SetScale(next);
  if (!Platform::VectorEquals(next, _destScale)) return;
  // Stopping must come before the callback, or it would cancel an animation the callback has just
  // started.
  UpdateSys::UpdateSystemExt::StopUpdate(this);
  // Taken out first: the callback may start the next animation.
  Callback done = std::move(_onScaleUpdated);
  _onScaleUpdated = nullptr;
  if (done) done();
}

void ScaleAdjuster::SetScale(const Platform::Vector3& scale) { Target().SetLocalScale(scale); }

// Jumps at once: the pending callback is dropped uncalled, and _minScale is not applied.
void ScaleAdjuster::ForceUpdateScale(const Platform::Vector3& scale) {
  SetScale(scale);
  _onScaleUpdated = nullptr;
  UpdateSys::UpdateSystemExt::StopUpdate(this);
}

void ScaleAdjuster::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }

}  // namespace Presentation
