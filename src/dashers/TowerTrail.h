/*
 * Declares a pooled trail in which one flag, _dropped, answers both IsDropped and IsAvailable, so
 * its owner and its pool see the same state change at once.
 */
#pragma once
#include "contracts/ITrail.h"
#include "framework/pooling/PooledBehaviour.h"
#include "framework/update/IUpdatable.h"

namespace Platform {
class TrailRenderer;
}

namespace Dashers {

// The ribbon drawn behind a tower; once dropped it fades out and returns
// itself to its pool.
class TowerTrail : public Pooling::PooledBehaviour, public Data::Contracts::ITrail, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(TowerTrail, Pooling::PooledBehaviour, Data::Contracts::ITrail)
  Platform::TrailRenderer* _trailRenderer = nullptr;
  Platform::Transform* _tranform = nullptr;

  void TouchTo(Platform::Transform* parent) override;
  void Drop() override;
  void Clear() override;
  bool IsDropped() const { return _dropped; }

  // A new trail starts with the flag false, so it reports itself unavailable until the flag is
  // set.
  bool IsAvailable() const override { return _dropped; }
  void Commission() override;
  void Decommission() override;

  void OnSystemUpdate(float deltaTime) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void StopFading();

  float _lifeTime = 0.f;
  float _startFadeTime = 0.f;
  // Read by two accessors; changing when it is set also changes when the trail counts as
  // available.
  bool _dropped = false;
  bool _updating = false;
};

}  // namespace Dashers
