#pragma once
#include <functional>

#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class Transform;
}

namespace Presentation {

// Moves a local scale to a target at a steady speed, then runs a callback
// once. Targets are held at or above a per-axis minimum.
class ScaleAdjuster : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(ScaleAdjuster, Platform::Behaviour)
  using Callback = std::function<void()>;

  void OnSystemUpdate(float deltaTime) override;
  virtual Platform::Vector3 CurrentScale() const;

  // Animate over the default time or the given one.
  void UpdateScale(const Platform::Vector3& scale);
  void UpdateScale(const Platform::Vector3& scale, Callback onScaleUpdated);
  void UpdateScale(const Platform::Vector3& scale, float time, Callback onScaleUpdated);
  // Jumps to the scale (no minimum) and stops; a pending callback never runs.
  virtual void ForceUpdateScale(const Platform::Vector3& scale);

  // Template data.
  void SetDefaultTime(float seconds) { _defaultTime = seconds; }
  void SetMinScale(const Platform::Vector3& minScale) { _minScale = minScale; }
  void SetTransform(Platform::Transform* transform) { _transform = transform; }

  const Platform::Vector3& DestScale() const { return _destScale; }
  float CurrentScaleAdjustSpeed() const { return _currentScaleAdjustSpeed; }

 protected:
  void OnDisable() override;
  virtual void DoLogic(float deltaTime);
  virtual void SetScale(const Platform::Vector3& scale);
  virtual void SetParameters(const Platform::Vector3& scale, float time, Callback onScaleUpdated);
  Platform::Transform& Target() const;

 private:
  float _defaultTime = 1.f;
  Platform::Vector3 _minScale{0.f};
  Platform::Transform* _transform = nullptr;
  Platform::Vector3 _destScale{1.f};
  Callback _onScaleUpdated;
  float _currentScaleAdjustSpeed = 0.f;
};

}  // namespace Presentation
