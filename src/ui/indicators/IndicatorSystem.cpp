/*
 * Shares a fixed pool of markers among spawned dashers and keeps them supplied with the player's
 * state. A spawn goes through Track to a free Indicator, which then runs on its own fixed updates.
 * Between level generation and cleanup, the regular update copies the player's mass and position
 * into the markers, and the late update collects the visible arrows, lays them out together and
 * writes the positions back.
 */
#include "ui/indicators/IndicatorSystem.h"

#include <algorithm>
#include <cmath>

#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/bend/WorldBendController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "ui/indicators/Indicator.h"
#include "ui/indicators/IndicatorParts.h"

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
        // Dropping the pointer here keeps OnSystemUpdate from reading a removed dasher; the
        // markers then keep the last values they were given.
        if (d == _player) _player = nullptr;
      })
      .AddTo(go);
  const Platform::Camera* camera = Platform::Camera::main();
  _camera = camera;
  for (Indicator* i : _indicators)
    if (i) i->Init(camera, _screenSpaceIsOverlay, bend);
  // Each list gets at most one entry per marker or per keep-out rectangle, so reserving here
  // spares the per-frame layout from allocating.
  _slots.reserve(_indicators.size());
  _slotArrows.reserve(_indicators.size());
  _blocked.reserve(_keepOut.size());
}

void IndicatorSystem::OnDestroy() { SetRegistered(false); }

void IndicatorSystem::SetRegistered(bool on) {
  // Ignoring a repeated state keeps the start and stop calls paired, even when cleanup is followed
  // by OnDestroy.
  if (on == _registered) return;
  _registered = on;
  if (on) {
    UpdateSys::UpdateSystemExt::StartUpdate(this);
    UpdateSys::UpdateSystemExt::StartLateUpdate(this);
  } else {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
    UpdateSys::UpdateSystemExt::StopLateUpdate(this);
  }
}

void IndicatorSystem::OnSystemLateUpdate(float) { ArrangeArrows(); }

void IndicatorSystem::ArrangeArrows() {
  // _slots and _slotArrows are filled in step: entry k of one belongs to entry k of the other.
  _slots.clear();
  _slotArrows.clear();
  const Platform::RectTransform* layer = nullptr;
  Platform::Rect layerRect;  // of `layer`, climbed to once for the arrows under it
  for (Indicator* i : _indicators) {
    ArrowIndicator* arrow = i ? i->_arrow : nullptr;
    if (!arrow || !arrow->_sceneObject || !arrow->_sceneObject->activeSelf() || !arrow->_rectTransform ||
        !arrow->_parentRect)
      continue;
    // The blocked rectangles and the layer size below are measured in the last parent met, so the
    // arrows need to share one.
    if (arrow->_parentRect != layer) {
      layer = arrow->_parentRect;
      layerRect = layer->rect();
    }
    const Platform::RectTransform& own = *arrow->_rectTransform;
    const Platform::Vector2 size = own.parentRect() == layer ? own.RectInside(layerRect).size() : own.size();
    // Starts from the arrow's own wanted point, not from where the last layout put it, so shifts
    // do not add up from frame to frame.
    _slots.push_back({arrow->localPoint(), size * 0.5f, arrow->localPoint()});
    _slotArrows.push_back(arrow);
  }
  if (!layer) return;
  _blocked.clear();
  for (const Platform::RectTransform* r : _keepOut) {
    if (!r || !r->gameObject().activeInHierarchy()) continue;
    const Platform::Rect world = r->WorldRect();
    const Platform::Vector2 a = ScreenToRect(*layer, world.min(), _camera, _screenSpaceIsOverlay);
    const Platform::Vector2 b = ScreenToRect(*layer, world.max(), _camera, _screenSpaceIsOverlay);
    // The converted corners may come in either order: (300, 200) and (100, 250) give a rectangle
    // at (100, 200), 200 wide and 50 high.
    _blocked.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
  }
  // The namespace is spelled out because the member function of the same name hides the free one.
  Indicators::ArrangeArrows(_slots, _blocked, layerRect.size() * 0.5f, _arrowGap);
  for (std::size_t k = 0; k < _slots.size(); ++k) _slotArrows[k]->_rectTransform->SetAnchoredPosition(_slots[k].placed);
}

void IndicatorSystem::Track(Dashers::Dasher* dasher) {
  if (!dasher) return;
  if (dasher->IsControlledByPlayer()) _player = dasher;
  for (Indicator* i : _indicators)
    if (i && i->IsFree) {
      // The search ends here even if the marker frees itself again at once.
      i->StartTracking(dasher);
      return;
    }
}

void IndicatorSystem::OnSystemUpdate(float) {
  if (!_player) return;
  const Platform::Vector3 position = _player->transform().position();
  const int mass = _player->Mass();
  for (Indicator* i : _indicators) {
    i->PlayerMass = mass;
    i->PlayerPosition = position;
  }
}

}  // namespace UI::Indicators
