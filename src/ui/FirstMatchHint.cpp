/*
 * Hub signals drive the hint: a lobby transition decides whether it is due, the start of a match
 * uses that up and shows the root, and a long enough drag or the match's end hides it. While it
 * shows, the object is registered for frame updates that slide the finger. `_registered` keeps
 * StartUpdate and StopUpdate paired across Show, Hide and OnDisable.
 */
#include "ui/FirstMatchHint.h"

#include <cmath>

#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "profile/PlayerProfile.h"

namespace UI {

using Data::Hub;
using Profile::PlayerProfile;

void FirstMatchHint::Awake() {
  Platform::GameObject& go = gameObject();
  // Read before any sliding: each frame offsets from this place, so the movement cannot drift.
  if (_finger) _fingerHome = _finger->anchoredPosition();
  if (_root) _root->SetActive(false);
  // Asked while the lobby shows, before a start is counted.
  auto revise = [this] { _eligible = PlayerProfile::TotalSessionsPlayed() == 0; };
  // Asked once here too, so the first match does not depend on a lobby transition having been
  // signalled.
  revise();
  Hub::RequestLobbyTransition.Subscribe(revise).AddTo(go);
  Hub::GameStarted
      .Subscribe([this] {
        if (_eligible) Show();
        // Cleared whether or not it showed, so another start without a lobby transition in between
        // shows nothing.
        _eligible = false;
      })
      .AddTo(go);
  Hub::TapDown
      .Subscribe([this](const Platform::Vector2& p) {
        _pressed = true;
        _pressedAt = p;
      })
      .AddTo(go);
  Hub::TapHeld.Subscribe([this](const Platform::Vector2& p) { OnHeld(p); }).AddTo(go);
  Hub::TapUp.Subscribe([this](const Platform::Vector2&) { _pressed = false; }).AddTo(go);
  Hub::CurrentPlayerConsumed.Subscribe([this] { Hide(); }).AddTo(go);
  Hub::LevelWin.Subscribe([this](const Data::Gameplay::WinLevelData&) { Hide(); }).AddTo(go);
  Hub::GameOver.Subscribe([this](const Data::Gameplay::GameOverData&) { Hide(); }).AddTo(go);
  Hub::RequestLobbyTransition.Subscribe([this] { Hide(); }).AddTo(go);
}

void FirstMatchHint::OnDisable() {
  if (_registered) UpdateSys::UpdateSystemExt::StopUpdate(this);
  _registered = false;
}

bool FirstMatchHint::showing() const { return _root && _root->activeSelf(); }

void FirstMatchHint::Show() {
  if (!_root) return;
  _root->SetActive(true);
  _shownFor = 0.f;
  if (!_registered) UpdateSys::UpdateSystemExt::StartUpdate(this);
  _registered = true;
}

void FirstMatchHint::Hide() {
  if (_root) _root->SetActive(false);
  if (_registered) UpdateSys::UpdateSystemExt::StopUpdate(this);
  _registered = false;
}

void FirstMatchHint::OnHeld(const Platform::Vector2& p) {
  if (!_pressed || !showing()) return;
  const Platform::Vector2 moved = p - _pressedAt;
  // Squares are compared to spare the root: at 20 pixels, a move of (12, 16) gives 144 + 256 = 400
  // and hides the hint.
  if (moved.x * moved.x + moved.y * moved.y >= _dragDistance * _dragDistance) Hide();
}

void FirstMatchHint::OnSystemUpdate(float) {
  // Unscaled: the finger keeps showing the way under the pause window too.
  _shownFor += Platform::Time::unscaledDeltaTime();
  if (!_finger || _period <= 0.f) return;
  // One full sine turn per period: at 1.6 seconds the finger is 170 units right after 0.4 seconds
  // and back home after 0.8.
  const float phase = _shownFor / _period * 2.f * Platform::Mathf::PI;
  _finger->SetAnchoredPosition(_fingerHome + Platform::Vector2(_sweep * std::sin(phase), 0.f));
}

}  // namespace UI
