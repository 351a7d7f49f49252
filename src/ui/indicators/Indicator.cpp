/*
 * Drives one on-screen marker for one dasher, switching between a label on its figure and an arrow
 * towards it. StartTracking stores the target, paints both parts and registers for fixed updates;
 * from then on UpdateState picks the part to show, until StopTracking frees the marker for another
 * dasher. PlayerPosition and PlayerMass are written from outside and read here. Init has to hand
 * over the camera first, since without one every screen point is the origin.
 */
#include "ui/indicators/Indicator.h"

#include "contracts/Skin.h"
#include "dashers/Dasher.h"
#include "dashers/tower/Leader.h"
#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/app/Screen.h"
#include "platform/bend/WorldBendController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "ui/indicators/IndicatorParts.h"

namespace UI::Indicators {

using Data::Hub;
using Platform::Vector2;
using Platform::Vector3;

bool Indicator::NearEnough(float distanceToCamera, int playerMass, float visibleDistance) {
  // The player's mass extends the reach: with a limit of 45 and mass 50, a figure still counts as
  // near at distance 65, because 65 - 20 = 45.
  return distanceToCamera - 0.4f * static_cast<float>(playerMass) <= visibleDistance;
}

bool Indicator::StrictlyInside(const Vector2& local, const Vector2& size) {
  return -size.x * 0.5f < local.x && local.x < size.x * 0.5f && -size.y * 0.5f < local.y && local.y < size.y * 0.5f;
}

void Indicator::Awake() {
  Platform::GameObject& go = gameObject();
  Hub::AfterDasherTeleported
      .Subscribe([this](Dashers::Dasher* d) {
        // StopTracking leaves _targetDasher set, so IsFree has to be tested before that pointer is
        // followed. A jump of the target or of the player refreshes the marker at once instead of
        // at the next fixed update.
        if (IsFree || !d || !_targetDasher) return;
        if (d->Id == _targetDasher->Id || d->IsControlledByPlayer()) UpdateState();
      })
      .AddTo(go);
  Hub::DasherRemoved
      .Subscribe([this](Dashers::Dasher* d) {
        if (!IsFree && d && _targetDasher && d->Id == _targetDasher->Id) StopTracking();
      })
      .AddTo(go);
  Hub::Cleanup.Subscribe([this] { StopTracking(); }).AddTo(go);
  // A rename in the lobby: the player's dasher is already out, and the
  // match overlay switches its canvas, not this object, so OnEnable cannot
  // catch it.
  Hub::PlayerNameChanged
      .Subscribe([this](const std::string& name) {
        if (!IsFree && _targetDasher && _targetDasher->IsControlledByPlayer() && _state) _state->SetName(name);
      })
      .AddTo(go);
}

void Indicator::OnEnable() {
  if (!IsFree && _targetDasher && _state) _state->SetName(_targetDasher->Name);
}

void Indicator::Init(const Platform::Camera* camera, bool screenSpaceIsOverlay,
                     const Platform::WorldBendController* bend) {
  _camera = camera;
  _screenSpaceIsOverlay = screenSpaceIsOverlay;
  _worldBendController = bend;
  if (_state) _state->Init(camera, screenSpaceIsOverlay);
  if (_arrow) _arrow->Init(camera, screenSpaceIsOverlay);
}

void Indicator::StartTracking(Dashers::Dasher* dasher) {
  if (!dasher) return;
  _targetDasher = dasher;
  IsFree = false;
  _targetLeader = dasher->Leader();
  const Platform::Color color = dasher->Skin ? dasher->Skin->Color() : Platform::Colors::white;
  if (_state) {
    _state->SetColor(color);
    _state->SetName(dasher->Name);
  }
  if (_arrow) _arrow->SetColor(color);
  // Needs IsFree already false, or it returns at once. It may also call StopTracking for a dasher
  // that is not commissioned yet, which is why IsFree is tested again before registering.
  UpdateState();
  if (!_registered && !IsFree) {
    UpdateSys::UpdateSystemExt::StartFixedUpdate(this);
    _registered = true;
  }
}

void Indicator::StopTracking() {
  IsFree = true;
  if (_registered) {
    UpdateSys::UpdateSystemExt::StopFixedUpdate(this);
    _registered = false;
  }
  if (_state) _state->Toggle(false);
  if (_arrow) _arrow->Toggle(false);
  _showsLabel = false;
}

void Indicator::OnSystemFixedUpdate(float) {
  if (!IsFree) UpdateState();
}

Vector2 Indicator::ScreenPoint(const Vector3& world, float* distance) const {
  // The world is drawn bent, so both the distance and the projection use the bent position.
  const Vector3 bent = _worldBendController ? _worldBendController->TransformPosition(world) : world;
  if (distance) *distance = _camera ? glm::length(bent - _camera->transform().position()) : 0.f;
  if (!_camera) return Vector2(0.f);
  const Vector3 s = _camera->WorldToScreenPoint(bent);
  if (s.z >= 0.f) return Vector2(s.x, s.y);
  // Behind the camera the projection mirrors; turn it back so arrows point the right way.
  const Vector2 centre(Platform::Screen::width() * 0.5f, Platform::Screen::height() * 0.5f);
  // On a 1000 by 600 screen the centre is (500, 300), so a mirrored (700, 400) becomes (300, 200).
  return centre - (Vector2(s.x, s.y) - centre);
}

void Indicator::UpdateState() {
  if (IsFree || !_targetDasher) return;
  if (!_targetDasher->IsCommissioned() || _targetDasher->IsConsumed() || !_targetLeader) {
    StopTracking();
    return;
  }
  const bool isPlayer = _targetDasher->IsControlledByPlayer();
  // The player is followed by the leader; another dasher by whichever of its avatars is nearest to
  // the player.
  const Data::Contracts::IVisible& figure = isPlayer ? static_cast<const Data::Contracts::IVisible&>(*_targetLeader)
                                                     : _targetLeader->GetNearestAvatarFor(PlayerPosition);
  float distance = 0.f;
  const Vector2 s = ScreenPoint(figure.Position(), &distance);
  bool label = figure.IsVisible() && NearEnough(distance, PlayerMass, _visibleDistanceToCamera);
  if (label && _rectTransform)
    label = StrictlyInside(ScreenToRect(*_rectTransform, s, _camera, _screenSpaceIsOverlay), _rectTransform->size());
  _showsLabel = label || isPlayer;
  const int mass = _targetDasher->Mass();
  if (_showsLabel) {
    if (_state) _state->Toggle(true);
    if (_arrow) _arrow->Toggle(false);
    // The lift is added in world space before bending and projecting, so the label needs a second
    // projection; the tests above use the unlifted point.
    if (_state) _state->UpdateState(ScreenPoint(figure.Position() + Vector3(0.f, _labelLift, 0.f), nullptr), mass);
    return;
  }
  if (_state) _state->Toggle(false);
  if (!_arrow) return;
  _arrow->Toggle(true);
  // Center has to be set before the arrow's UpdateState, which takes its rotation from it.
  if (_rectTransform)
    _arrow->Center =
        ScreenToRect(*_rectTransform, ScreenPoint(PlayerPosition, nullptr), _camera, _screenSpaceIsOverlay);
  _arrow->UpdateState(s, mass);
}

}  // namespace UI::Indicators
