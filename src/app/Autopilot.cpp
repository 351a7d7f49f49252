#include "app/Autopilot.h"

#include "closed_space/Layers.h"
#include "contracts/IFood.h"
#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystemExt.h"
#include "match/BattleController.h"
#include "match/Gun.h"
#include "platform/app/Input.h"
#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/SplashScreenBlocker.h"
#include "ui/screens/InGameScreen.h"
#include "ui/screens/LobbyScreen.h"
#include "ui/screens/PauseWindow.h"
#include "ui/screens/WinScreen.h"
#include "utility/ComponentLookup.h"

namespace App {
namespace {
constexpr int kFinger = 7;  // ids no real touch uses
constexpr int kTapFinger = 8;
}  // namespace

void Autopilot::Awake() {
  _bots.reserve(64);  // every bot of a crowded level, without growing
  // A finger already down in the lobby steers nothing: lift it so the match
  // starts with a fresh press.
  Data::Hub::GameStarted
      .Subscribe([this] {
        Release();
        _inMatch = true;
        _matchStart = Platform::Time::time();
      })
      .AddTo(gameObject());
  auto over = [this] {
    _inMatch = false;
    Release();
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
        _opponentHeld = _dodgePending = false;
        _dodgeLeft = 0.f;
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
          Release();
        }
      })
      .AddTo(gameObject());
}

void Autopilot::Start() {
  Platform::Scene& scene = gameObject().scene();
  _splash = scene.FindObjectOfType<UI::SplashScreenBlocker>();
  _lobby = scene.FindObjectOfType<UI::Screens::LobbyScreen>();
  _inGame = scene.FindObjectOfType<UI::Screens::InGameScreen>();
  _pause = scene.FindObjectOfType<UI::Screens::PauseWindow>();
  _win = scene.FindObjectOfType<UI::Screens::WinScreen>();
  _fail = scene.FindObjectOfType<UI::Screens::FailScreen>();
}

void Autopilot::OnEnable() { UpdateSys::UpdateSystemExt::StartUpdate(this); }

void Autopilot::OnDisable() {
  UpdateSys::UpdateSystemExt::StopUpdate(this);
  Release();
}

void Autopilot::Press(const Platform::Vector2& at) {
  Platform::Input::InjectPointerDown(kFinger, at);
  _anchor = at;
  _pressed = true;
}

void Autopilot::Release() {
  if (!_pressed) return;
  Platform::Input::InjectPointerUp(kFinger, _anchor);
  _pressed = false;
}

void Autopilot::Tap(const Platform::Button* button) {
  if (!button) return;
  // Overlay canvases: a widget's world rectangle is in screen pixels.
  _tapAt = button->GetComponent<Platform::RectTransform>()->WorldRect().center();
  Platform::Input::InjectPointerDown(kTapFinger, _tapAt);
  _tapDown = true;
}

bool Autopilot::DriveScreens(float unscaledDelta) {
  if (_tapDown) {
    Platform::Input::InjectPointerUp(kTapFinger, _tapAt);
    _tapDown = false;
    ++_taps;
    _lookedAt = nullptr;
    return true;
  }
  // The splash swallows every press until it is gone.
  if (_splash && _splash->gameObject().activeInHierarchy()) return true;
  const void* screen = nullptr;
  const Platform::Button* button = nullptr;
  if (_pause && _pause->visible()) {
    screen = _pause;
    button = _pause->_lobbyBtn;
  } else if (!pressResultButtons && ((_win && _win->visible()) || (_fail && _fail->visible()))) {
    return true;
  } else if (_win && _win->visible()) {
    screen = _win;
    button = _win->_lobbyBtn;
  } else if (_fail && _fail->visible()) {
    screen = _fail;
    button = (_fails % 2 == 0) ? _fail->_restartBtn : _fail->_lobbyBtn;
  } else if (_lobby && _lobby->visible()) {
    screen = _lobby;
    button = _lobby->_loadLevelBtn;
  } else if (_inMatch && matchTimeLimit > 0.f && Platform::Time::time() - _matchStart > matchTimeLimit && _inGame &&
             _inGame->visible()) {
    screen = _inGame;
    button = _inGame->_pauseBtn;
  }
  if (!screen) {
    _lookedAt = nullptr;
    return false;
  }
  if (screen != _lookedAt) {
    _lookedAt = screen;
    _dwell = 0.f;
  }
  _dwell += unscaledDelta;
  // The in-game pause button is tapped at once; other screens are looked at first.
  if (screen != _inGame && _dwell < screenDwell) return true;
  if (screen == _fail) ++_fails;
  Release();
  Tap(button);
  return true;
}

void Autopilot::OnSystemUpdate(float deltaTime) {
  _wander += deltaTime;
  if (DriveScreens(Platform::Time::unscaledDeltaTime())) return;
  if (!_inMatch || !_player || !_player->isActiveAndEnabled()) return;
  if (!_pressed) {
    Press({Platform::Screen::width() * 0.5f, Platform::Screen::height() * 0.45f});
    return;
  }
  Dashers::Dasher* opponent = _duel ? Opponent() : nullptr;
  _steering = opponent ? ChooseDuelDirection(*opponent) : ChooseDirection();
  // Screen x is world x and screen y is world z for the steering.
  Platform::Input::InjectPointerMove(kFinger, _anchor + Platform::Vector2(_steering.x, _steering.z) * dragPixels);
}

Dashers::Dasher* Autopilot::Opponent() const {
  Battle::Gun* gun = Battle::BattleController::GunOf(*_player);
  if (!gun || !gun->FireEnabled()) return nullptr;
  Dashers::Dasher* target = gun->Target();
  return target && target->CanBeConsumed() ? target : nullptr;
}

// Turns on the opponent when it is near (the gun fires by itself once the
// opponent is in its cone), plays for food otherwise, and breaks sideways
// for a moment a reaction time after each of the opponent's throws, since
// the throw is led along the player's run.
Platform::Vector3 Autopilot::ChooseDuelDirection(Dashers::Dasher& opponent) {
  Battle::Gun* gun = Battle::BattleController::GunOf(opponent);
  const bool held = gun && gun->PreparedBullet();
  if (_opponentHeld && !held) {
    _dodgePending = true;
    _reactLeft = duelReactionSeconds;
  }
  _opponentHeld = held;
  if (_dodgePending) {
    _reactLeft -= Platform::Time::deltaTime();
    if (_reactLeft <= 0.f) {
      _dodgePending = false;
      _dodgeLeft = duelDodgeSeconds;
      _dodgeSide = -_dodgeSide;
      const Platform::Vector3 heading = Platform::SafeNormalize(_player->CurrentDirection());
      _dodgeDirection = Platform::AngleAxis(80.f * _dodgeSide, Platform::Vec3::up) *
                        (glm::dot(heading, heading) > 0.f ? heading : _steering);
    }
  }
  if (_dodgeLeft > 0.f) {
    _dodgeLeft -= Platform::Time::deltaTime();
    return _dodgeDirection;
  }
  const Platform::Vector3 me = _player->transform().position();
  Platform::Vector3 to = opponent.GetNearestAvatarFor(me).position() - me;
  to.y = 0.f;
  const float d = glm::length(to);
  if (d < duelAimRange && d > 1e-3f) return to / d;
  return ChooseDirection();
}

Platform::Vector3 Autopilot::ChooseDirection() {
  const Platform::Vector3 me = _player->transform().position();
  _player->DisableCollision();
  const int n = Platform::Physics::OverlapSphereNonAlloc(me, searchRadius, _hits, ClosedSpace::Layers::Consumable);
  _player->RestoreCollision();

  Platform::Vector3 best{0.f};
  float bestScore = 1e9f;
  Platform::Vector3 away{0.f};
  for (int i = 0; i < n; ++i) {
    auto* food = Referencing::ComponentLookup::GetPhysRef<Data::Contracts::IFood>(_hits[static_cast<std::size_t>(i)]);
    if (!food || food->GetRealTarget() == static_cast<Data::Contracts::ITargetable*>(_player)) continue;
    Platform::Vector3 to = food->Position() - me;
    to.y = 0.f;
    const float d = glm::length(to);
    if (food->IsDasher() && food->Mass() >= _player->Mass()) {
      if (d < dangerRadius && d > 1e-3f) away -= to / d * (dangerRadius - d);
      continue;
    }
    if (!_player->CanConsume(food)) continue;
    // Prefer near and heavy: a dasher worth eating beats a crumb next to it.
    const float score = d / (1.f + 0.1f * static_cast<float>(food->Mass()));
    if (score < bestScore) {
      bestScore = score;
      best = d > 1e-3f ? to / d : Platform::Vec3::zero;
    }
  }
  // Food no longer helps at the mass limit, and with nothing in sight the
  // bots left are what ends the match: go after them, as a player follows the
  // arrows at the screen's edges.
  if (_player->Mass() >= _player->_massLimit || glm::length(best) < 1e-3f) {
    const Platform::Vector3 hunt = HuntDirection();
    if (glm::length(hunt) > 1e-3f) best = hunt;
  }
  Platform::Vector3 dir = best * 1.f + away * 0.6f;
  if (glm::length(dir) < 1e-3f) {
    // Nothing in sight: sweep in a slow curve so new ground comes into view.
    const float a = _wander * 0.35f;
    dir = {std::sin(a), 0.f, std::cos(a)};
  }
  return Platform::SafeNormalize(dir);
}

Platform::Vector3 Autopilot::HuntDirection() const {
  const Platform::Vector3 me = _player->transform().position();
  Platform::Vector3 best{0.f};
  float nearest = 1e9f;
  for (Dashers::Dasher* bot : _bots) {
    if (!_player->CanConsume(bot)) continue;
    Platform::Vector3 to = bot->GetNearestAvatarFor(me).position() - me;
    to.y = 0.f;
    const float d = glm::length(to);
    if (d < nearest && d > 1e-3f) {
      nearest = d;
      best = to / d;
    }
  }
  return best;
}

}  // namespace App
