#include "ai/AISuicideSystem.h"

#include <algorithm>

#include "ai/AIControlledDasher.h"
#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace AI {

namespace {
constexpr std::size_t kBotCapacity = 64;
// Less than this between two send-offs of the same bot is no move at all.
constexpr float kStuckDistance = 0.5f;

AIControlledDasher* BrainOf(Dashers::Dasher* dasher) {
  return dasher ? dynamic_cast<AIControlledDasher*>(dasher->_ai) : nullptr;
}
}  // namespace

void AISuicideSystem::Awake() {
  _bots.reserve(kBotCapacity);
  auto& go = gameObject();
  Data::Hub::DasherSpawned
      .Subscribe([this](Dashers::Dasher* d) {
        if (d && d->IsControlledByPlayer())
          _player = d;
        else if (d && std::find(_bots.begin(), _bots.end(), d) == _bots.end())
          _bots.push_back(d);
      })
      .AddTo(go);
  Data::Hub::DasherRemoved
      .Subscribe([this](Dashers::Dasher* d) {
        if (d && d == _player) _player = nullptr;
        if (d && d == _lastSent) _lastSent = nullptr;
        auto it = std::find(_bots.begin(), _bots.end(), d);
        if (it != _bots.end()) _bots.erase(it);
      })
      .AddTo(go);
  Data::Hub::GameStarted.Subscribe([this] { StartSystem(); }).AddTo(go);
  Data::Hub::Cleanup
      .Subscribe([this] {
        StopSystem();
        _bots.clear();
        _player = nullptr;
        _lastSent = nullptr;
      })
      .AddTo(go);
}

void AISuicideSystem::OnDisable() { StopSystem(); }

void AISuicideSystem::StartSystem() {
  _suicideDelay = _minMaxStartDelay.Roll();
  _startTime = Platform::Time::time();
  _lastSuicideTime = _startTime;
  _lastSent = nullptr;
  if (!_running) UpdateSys::UpdateSystemExt::StartUpdate(this);
  _running = true;
}

void AISuicideSystem::StopSystem() {
  if (_running) UpdateSys::UpdateSystemExt::StopUpdate(this);
  _running = false;
}

bool AISuicideSystem::ReachesFurther() const {
  return _running && _reachFurtherAfter >= 0.f && Platform::Time::time() - _startTime >= _reachFurtherAfter;
}

void AISuicideSystem::OnSystemUpdate(float) {
  constexpr int kPair = 2;
  const int bots = static_cast<int>(_bots.size());
  const bool late = ReachesFurther();
  if (bots < (late ? std::min(kPair, _minBotCountToSuicde) : _minBotCountToSuicde)) {
    // Too few for now; a pair is still sent off once the match is late.
    if (late || _reachFurtherAfter < 0.f || bots < kPair) StopSystem();
    return;
  }
  const float now = Platform::Time::time();
  if (now <= _lastSuicideTime + _suicideDelay) return;
  SendOneOff();
  _lastSuicideTime = now;
  _suicideDelay = _minMaxSuicideDelay.Roll();
}

void AISuicideSystem::SendOneOff() {
  Dashers::Dasher* biggest = nullptr;
  Dashers::Dasher* least = nullptr;
  for (Dashers::Dasher* d : _bots) {
    if (!biggest || d->Mass() > biggest->Mass()) biggest = d;
    if (!least || d->Mass() < least->Mass()) least = d;
  }
  AIControlledDasher* small = BrainOf(least);
  if (!small) return;
  const bool late = ReachesFurther();
  if (late && least == _lastSent && glm::distance(least->Position(), _lastSentFrom) < kStuckDistance) {
    // It has not moved since it was last sent off: wedged where nothing
    // reaches it, it would hold the match up for ever, so it is out.
    small->ForcePursuit(biggest, false);
    least->Consume();
    return;
  }
  _lastSent = least;
  _lastSentFrom = least->Position();
  // Late, the lightest bot is sent into the player when the player can eat
  // it: the match closes in on the player, and its last bites feed the one
  // who will fight the duel rather than the last rival.
  if (late && _player && _player->CanBeConsumed() && _player->Mass() > least->Mass()) {
    small->ForcePursuit(_player, false);
    return;
  }
  if (biggest == least || biggest->Mass() == least->Mass()) {
    // Every bot weighs the same; at the mass limit the one that runs into
    // another eats it, so late one is sent into another for good.
    if (!late || least->Mass() < least->_massLimit) return;
    for (Dashers::Dasher* d : _bots)
      if (d != least) {
        small->ForcePursuit(d, false);
        return;
      }
    return;
  }
  AIControlledDasher* big = BrainOf(biggest);
  if (!big) return;
  big->SetTarget(least);
  small->ForcePursuit(biggest, !late);
}

}  // namespace AI
