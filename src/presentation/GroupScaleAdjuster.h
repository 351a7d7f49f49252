/*
 * Declares a ScaleAdjuster that overrides the scale hooks to work on a list of transforms, and
 * reports _commonScale, not the scale of one object, as the current scale.
 */
#pragma once
#include <vector>

#include "presentation/ScaleAdjuster.h"

namespace Presentation {

// Scales several objects together with one common scale; axes switched off
// keep their current value.
class GroupScaleAdjuster : public ScaleAdjuster {
 public:
  DASHERS_COMPONENT(GroupScaleAdjuster, ScaleAdjuster)
  Platform::Vector3 CurrentScale() const override { return _commonScale; }
  void ForceUpdateScale(const Platform::Vector3& scale) override;

  // Template data.
  void SetAxes(bool x, bool y, bool z) {
    _x = x;
    _y = y;
    _z = z;
  }
  // Replaces the whole list. The transforms are raw pointers, so they must live as long as they
  // are used here.
  void SetObjectsToScale(std::vector<Platform::Transform*> objects) { _objectsToScale = std::move(objects); }
  // Only stores the value; this call changes no transform.
  void SetCommonScale(const Platform::Vector3& scale) { _commonScale = scale; }

 protected:
  void SetScale(const Platform::Vector3& scale) override;
  void SetParameters(const Platform::Vector3& scale, float time, Callback onScaleUpdated) override;

 private:
  Platform::Vector3 Masked(const Platform::Vector3& scale) const;

  bool _x = true, _y = true, _z = true;
  std::vector<Platform::Transform*> _objectsToScale;
  Platform::Vector3 _commonScale{1.f};
};

}  // namespace Presentation
