#include "app/Autopilot.h"

#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace App {

void Autopilot::Awake() {
  _bots.reserve(64);  // every bot of a crowded level, without growing
  // A finger already down in the lobby steers nothing: lift it so the match
  // starts with a fresh press.
  Data::Hub::GameStarted
      .Subscribe([this] {
        finger.Release();
        _inMatch = true;
        _matchStart = Platform::Time::time();
      })
      .AddTo(gameObject());
  auto over = [this] {
    _inMatch = false;
    finger.Release();
  };
  Data::Hub::LevelWin.Subscribe([over](const auto&) { over(); }).AddTo(gameObject());
  Data::Hub::GameOver.Subscribe([over](const auto&) { over(); }).AddTo(gameObject());
  Data::Hub::RequestLobbyTransition.Subscribe(over).AddTo(gameObject());
  Data::Hub::DasherSpawned
      .Subscribe([this](Dashers::Dasher* d) {
        if (d && d->IsControlledByPlayer())
          _player = d;
        else if (d)
          _bots.push_back(d);
      })
      .AddTo(gameObject());
  Data::Hub::BattleStarted
      .Subscribe([this] {
        _duel = true;
        duel.Reset();
      })
      .AddTo(gameObject());
  Data::Hub::Cleanup
      .Subscribe([this] {
        _duel = false;
        _bots.clear();
      })
      .AddTo(gameObject());
  Data::Hub::DasherRemoved
      .Subscribe([this](Dashers::Dasher* d) {
        std::erase(_bots, d);
        if (d == _player) {
          _player = nullptr;
          finger.Release();
        }
      })
      .AddTo(gameObject());
}

void Autopilot::Start() { screens.Find(gameObject().scene()); }

void Autopilot::OnEnable() { UpdateSys::UpdateSystemExt::StartUpdate(this); }

void Autopilot::OnDisable() {
  UpdateSys::UpdateSystemExt::StopUpdate(this);
  finger.Release();
}

void Autopilot::OnSystemUpdate(float deltaTime) {
  _wander += deltaTime;
  if (screens.Drive(Platform::Time::unscaledDeltaTime(), finger, _inMatch, Platform::Time::time() - _matchStart))
    return;
  if (!_inMatch || !_player || !_player->isActiveAndEnabled()) return;
  if (!finger.pressed()) {
    finger.Press({Platform::Screen::width() * 0.5f, Platform::Screen::height() * 0.45f});
    return;
  }
  Dashers::Dasher* opponent = _duel ? duel.Opponent(*_player) : nullptr;
  Platform::Vector3 direction;
  if (!opponent || !duel.Choose(*_player, *opponent, _steering, direction)) direction = ChooseDirection();
  _steering = direction;
  finger.Drag(_steering);
}

Platform::Vector3 Autopilot::ChooseDirection() {
  const View view = sight.Look(*_player);
  Platform::Vector3 best = view.prey;
  // Food no longer helps at the mass limit, and with nothing in sight the
  // bots left are what ends the match: go after them, as a player follows the
  // arrows at the screen's edges.
  if (_player->Mass() >= _player->_massLimit || glm::length(best) < 1e-3f) {
    const Platform::Vector3 hunt = Sight::HuntDirection(*_player, _bots);
    if (glm::length(hunt) > 1e-3f) best = hunt;
  }
  Platform::Vector3 dir = best * 1.f + view.away * 0.6f;
  if (glm::length(dir) < 1e-3f) {
    // Nothing in sight: sweep in a slow curve so new ground comes into view.
    const float a = _wander * 0.35f;
    dir = {Platform::Mathf::Sin(a), 0.f, Platform::Mathf::Cos(a)};
  }
  return Platform::SafeNormalize(dir);
}

}  // namespace App
