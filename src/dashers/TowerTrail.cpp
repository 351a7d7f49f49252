/*
 * Runs a pooled ribbon through its life: Commission shows it, TouchTo hangs it on a pivot, and
 * Drop detaches it and starts a timed fade that ends in Decommission. The _updating flag records
 * whether it is registered for updates, so the start and stop calls stay paired.
 */
#include "dashers/TowerTrail.h"

#include "framework/pooling/PoolingExt.h"
#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/TrailRenderer.h"

namespace Dashers {

using UpdateSys::UpdateSystemExt;

void TowerTrail::Awake() {
  if (!_tranform) _tranform = &transform();
  if (!_trailRenderer) _trailRenderer = GetComponentInChildren<Platform::TrailRenderer>(true);
  // Read once here, so a later change to the renderer's time does not alter how long a dropped
  // trail waits.
  if (_trailRenderer) _lifeTime = _trailRenderer->time;
  gameObject().TieSubscription(Data::Hub::Cleanup.Subscribe([this] { Decommission(); }));
}

void TowerTrail::TouchTo(Platform::Transform* parent) {
  _dropped = false;
  _tranform->SetParent(parent, true);
  _tranform->SetLocalPosition(Platform::Vec3::zero);
}

void TowerTrail::Drop() {
  // The level's cleanup may have returned it before its dasher lets go.
  if (!IsCommissioned()) return;
  _tranform->SetParent(nullptr, true);
  _startFadeTime = Platform::Time::time();
  _dropped = true;
  // A second Drop restarts the fade clock but must not register for updates again.
  if (!_updating) {
    _updating = true;
    UpdateSystemExt::StartUpdate(this);
  }
}

void TowerTrail::Clear() {
  if (_trailRenderer) _trailRenderer->Clear();
}

void TowerTrail::OnSystemUpdate(float) {
  // Dropped at time 10 with a lifetime of 2, the trail goes back on the first update after 12.
  if (Platform::Time::time() > _startFadeTime + _lifeTime) Decommission();
}

// Whatever an earlier life left (a fade under way) ends here.
void TowerTrail::Commission() {
  StopFading();
  gameObject().SetActive(true);
}

void TowerTrail::Decommission() {
  // The fade's end and the Hub's Cleanup can both lead here; this check keeps the trail from being
  // returned twice.
  if (!IsCommissioned()) return;
  StopFading();
  gameObject().SetActive(false);
  Pooling::PoolingExt::ReturnToPool(this);
}

void TowerTrail::StopFading() {
  _dropped = false;
  _startFadeTime = 0.f;
  if (_updating) {
    _updating = false;
    UpdateSystemExt::StopUpdate(this);
  }
}

// Covers a deactivation that did not come through Decommission, which has already cleared the flag
// by the time it switches the object off.
void TowerTrail::OnDisable() {
  if (_updating) {
    _updating = false;
    UpdateSystemExt::StopUpdate(this);
  }
}

}  // namespace Dashers
