/*
 * Drives the virtual camera from dasher signals. A spawn of the player's dasher starts tracking,
 * which registers for updates; each update then eases the follow offset towards the value for the
 * tower's size and moves the fog with it. The lobby flag holds that easing back, so the fixed
 * lobby distance stays until GameStarted clears it.
 */
#include "camera/PlayerCameraFollow.h"

#include <algorithm>
#include <cmath>

#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/camera/CameraTransposer.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSettings.h"

namespace Presentation {

using Data::Hub;

void PlayerCameraFollow::Awake() {
  ApplyLobbyDistance();
  auto& go = gameObject();
  Hub::DasherSpawned
      .Subscribe([this](Dashers::Dasher* d) {
        if (d && d->IsControlledByPlayer()) StartTracking(d);
      })
      .AddTo(go);
  Hub::DasherRemoved
      .Subscribe([this](Dashers::Dasher* d) {
        if (d && d->IsControlledByPlayer()) StopTracking(d);
      })
      .AddTo(go);
  Hub::BeforeDasherTeleported
      .Subscribe([this](Dashers::Dasher* d) {
        // Saved before the jump, because afterwards the transform only knows the new position. The
        // handler below needs both: from x = 50 to x = -50 the camera is told of a move of -100.
        if (d && d == _target) _targetPositionBeforeWarp = d->transform().position();
      })
      .AddTo(go);
  Hub::AfterDasherTeleported
      .Subscribe([this](Dashers::Dasher* d) {
        if (!d || d != _target || !_vcam) return;
        _vcam->OnTargetObjectWarped(&d->transform(), d->transform().position() - _targetPositionBeforeWarp);
      })
      .AddTo(go);
  // Only the flag changes here; the offset then eases out from the lobby distance instead of
  // jumping.
  Hub::GameStarted.Subscribe([this] { _inLobby = false; }).AddTo(go);
  Hub::RequestLobbyTransition
      .Subscribe([this] {
        _inLobby = true;
        ApplyLobbyDistance();
      })
      .AddTo(go);
}

void PlayerCameraFollow::OnDisable() {
  // `_tracking` tells whether this is registered for updates, so disabling without a tracked
  // dasher unregisters nothing.
  if (_tracking) UpdateSys::UpdateSystemExt::StopUpdate(this);
  _tracking = false;
}

void PlayerCameraFollow::ApplyLobbyDistance() {
  if (!_vcamTransporter) return;
  // Only y and z are set; a sideways x offset stays as it is.
  _vcamTransporter->followOffset.y = _distanceInLobby.y;
  _vcamTransporter->followOffset.z = _distanceInLobby.z;
  ApplyFog();
}

void PlayerCameraFollow::ApplyFog() {
  if (!_vcamTransporter) return;
  // The fog starts and ends as far beyond the player as it does in the
  // lobby: a camera pulled back for a tall tower still sees the world
  // around the player clearly, and the haze stays at the horizon.
  const Platform::Vector3& o = _vcamTransporter->followOffset;
  const float lobby = std::sqrt(_distanceInLobby.y * _distanceInLobby.y + _distanceInLobby.z * _distanceInLobby.z);
  const float now = std::sqrt(o.y * o.y + o.z * o.z);
  // With the default values the lobby distance is about 17.0. At offset (30, -24) it is about
  // 38.4, so the fog moves out by 21.4, to about 46.4 and 111.4. A camera nearer than in the lobby
  // leaves the fog at its lobby distances.
  const float further = std::max(now - lobby, 0.f);
  Platform::RenderSettings::SetFogDistances(_fogStartInLobby + further, _fogEndInLobby + further);
}

void PlayerCameraFollow::StartTracking(Dashers::Dasher* dasher) {
  _target = dasher;
  if (_vcamTransporter) _vcamTransporter->SetEnabled(true);
  if (_vcam) _vcam->SetFollow(&dasher->transform());
  // Runs before the camera is placed, so that the position below uses the revised offset.
  ReviseOffset();
  if (_vcam && _vcamTransporter) {
    _vcam->ForceCameraPosition(dasher->transform().position() + _vcamTransporter->followOffset,
                               _vcam->transform().rotation());
  }
  UpdateSys::UpdateSystemExt::StartUpdate(this);
  _tracking = true;
}

void PlayerCameraFollow::StopTracking(Dashers::Dasher* dasher) {
  // The camera stays where the dasher was; it stops adjusting its distance.
  if (_vcam && _target) _vcam->SetFollow(&_target->transform());
  (void)dasher;
  UpdateSys::UpdateSystemExt::StopUpdate(this);
  _tracking = false;
}

void PlayerCameraFollow::OnSystemUpdate(float) { ReviseOffset(); }

void PlayerCameraFollow::ReviseOffset() {
  // In the lobby this returns early; otherwise the easing would pull the offset away from what
  // ApplyLobbyDistance set.
  if (_inLobby || !_target || !_vcamTransporter) return;
  const float size = static_cast<float>(_target->TowerSize());
  // A reference, so the changes below go straight to the transposer. With the default curves, size
  // 50 asks for y = 21.5: from 13 the first step adds 8.5 * 0.05 and gives 13.425, and later steps
  // shrink with the gap.
  auto& offset = _vcamTransporter->followOffset;
  // A share of the gap per frame, deliberately not scaled by the frame time.
  offset.y += (_normalYToTargetsMass.Evaluate(size) - offset.y) * _distanceLerpSpeed;
  offset.z += (_normalZToTargetsMass.Evaluate(size) - offset.z) * _distanceLerpSpeed;
  ApplyFog();
}

}  // namespace Presentation
