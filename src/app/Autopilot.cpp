#include "app/Autopilot.h"

#include "closed_space/Layers.h"
#include "dashers/Dasher.h"
#include "dashers/contracts/IFood.h"
#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystemExt.h"
#include "match/BattleController.h"
#include "match/Gun.h"
#include "platform/app/Input.h"
#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "utility/ComponentLookup.h"

namespace App {
namespace {
constexpr int kFinger = 7;  // an id no real touch uses
}

void Autopilot::Awake() {
  // A finger already down in the lobby steers nothing: lift it so the match
  // starts with a fresh press.
  Data::Hub::GameStarted.Subscribe([this] { Release(); }).AddTo(gameObject());
  Data::Hub::DasherSpawned.Subscribe([this](Dashers::Dasher* d) {
    if (d && d->IsControlledByPlayer()) _player = d;
  }).AddTo(gameObject());
  Data::Hub::BattleStarted.Subscribe([this] { _duel = true; }).AddTo(gameObject());
  Data::Hub::Cleanup.Subscribe([this] { _duel = false; }).AddTo(gameObject());
  Data::Hub::DasherRemoved.Subscribe([this](Dashers::Dasher* d) {
    if (d == _player) {
      _player = nullptr;
      Release();
    }
  }).AddTo(gameObject());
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

void Autopilot::OnSystemUpdate(float deltaTime) {
  _wander += deltaTime;
  if (!_player || !_player->isActiveAndEnabled()) return;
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

// Plays for food as in the rest of the match (the gun fires by itself when
// the opponent is in its cone), and breaks sideways for a moment each time
// the opponent throws, since the throw is led along the player's run.
Platform::Vector3 Autopilot::ChooseDuelDirection(Dashers::Dasher& opponent) {
  Battle::Gun* gun = Battle::BattleController::GunOf(opponent);
  const bool held = gun && gun->PreparedBullet();
  if (_opponentHeld && !held) {
    _dodgeLeft = duelDodgeSeconds;
    _dodgeSide = -_dodgeSide;
    const Platform::Vector3 heading = Platform::SafeNormalize(_player->CurrentDirection());
    _dodgeDirection = Platform::AngleAxis(80.f * _dodgeSide, Platform::Vec3::up) *
                      (glm::dot(heading, heading) > 0.f ? heading : _steering);
  }
  _opponentHeld = held;
  if (_dodgeLeft > 0.f) {
    _dodgeLeft -= Platform::Time::deltaTime();
    return _dodgeDirection;
  }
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
  Platform::Vector3 dir = best * 1.f + away * 0.6f;
  if (glm::length(dir) < 1e-3f) {
    // Nothing in sight: sweep in a slow curve so new ground comes into view.
    const float a = _wander * 0.35f;
    dir = {std::sin(a), 0.f, std::cos(a)};
  }
  return Platform::SafeNormalize(dir);
}

}  // namespace App
