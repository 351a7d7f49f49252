/*
 * Connects dasher spawns to a list of markers and keeps the markers informed about the player.
 * Awake subscribes to the hub and initialises the markers; each later spawn claims a free marker,
 * which releases itself when its dasher is removed. The frame update is registered from level
 * generation until cleanup or destruction and does nothing while no player is known.
 */
#include "ui/indicators/IndicatorSystem.h"

#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/bend/WorldBendController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "ui/indicators/Indicator.h"

namespace UI::Indicators {

using Data::Hub;

void IndicatorSystem::Awake() {
  Platform::GameObject& go = gameObject();
  const auto* bend = go.scene().FindObjectOfType<Platform::WorldBendController>();
  Hub::DasherSpawned.Subscribe([this](Dashers::Dasher* d) { Track(d); }).AddTo(go);
  Hub::LevelGenerationCompleted.Subscribe([this](int, Levels::LevelObject*) { SetRegistered(true); }).AddTo(go);
  Hub::Cleanup
      .Subscribe([this] {
        SetRegistered(false);
        _player = nullptr;
      })
      .AddTo(go);
  Hub::DasherRemoved
      .Subscribe([this](Dashers::Dasher* d) {
        if (d == _player) _player = nullptr;
      })
      .AddTo(go);
  const Platform::Camera* camera = Platform::Camera::main();
  for (Indicator* i : _indicators)
    if (i) i->Init(camera, _screenSpaceIsOverlay, bend);
}

void IndicatorSystem::OnDestroy() { SetRegistered(false); }

// The early return keeps start and stop calls paired: cleanup followed by destruction unregisters
// once.
void IndicatorSystem::SetRegistered(bool on) {
  if (on == _registered) return;
  _registered = on;
  if (on)
    UpdateSys::UpdateSystemExt::StartUpdate(this);
  else
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

void IndicatorSystem::Track(Dashers::Dasher* dasher) {
  if (!dasher) return;
  // Recorded before the search, so the player is known even when no marker is free.
  if (dasher->IsControlledByPlayer()) _player = dasher;
  for (Indicator* i : _indicators)
    if (i && i->IsFree) {
      i->StartTracking(dasher);
      return;
    }
}

void IndicatorSystem::OnSystemUpdate(float) {
  // Without a player the markers keep the last mass and position they were given.
  if (!_player) return;
  const Platform::Vector3 position = _player->transform().position();
  const int mass = _player->Mass();
  for (Indicator* i : _indicators) {
    i->PlayerMass = mass;
    i->PlayerPosition = position;
  }
}

}  // namespace UI::Indicators
