/*
 * Drives several transforms from one shared scale, letting the base class do the animation;
 * masking happens before a target reaches it.
 */
#include "presentation/GroupScaleAdjuster.h"

#include <utility>

#include "platform/core/Transform.h"

namespace Presentation {

// With y off and a common scale of 1, a request for (2, 2, 2) becomes (2, 1, 2).
Platform::Vector3 GroupScaleAdjuster::Masked(const Platform::Vector3& scale) const {
  return {_x ? scale.x : _commonScale.x, _y ? scale.y : _commonScale.y, _z ? scale.z : _commonScale.z};
}

void GroupScaleAdjuster::SetScale(const Platform::Vector3& scale) {
  _commonScale = scale;
  for (Platform::Transform* t : _objectsToScale)
    if (t) t->SetLocalScale(scale);
}

void GroupScaleAdjuster::SetParameters(const Platform::Vector3& scale, float time, Callback onScaleUpdated) {
  ScaleAdjuster::SetParameters(Masked(scale), time, std::move(onScaleUpdated));
}

void GroupScaleAdjuster::ForceUpdateScale(const Platform::Vector3& scale) {
  ScaleAdjuster::ForceUpdateScale(Masked(scale));
}

}  // namespace Presentation
