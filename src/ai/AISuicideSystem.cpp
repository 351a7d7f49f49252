/*
 * Keeps a spawn-ordered list of bots from the hub's signals and, while running, regularly sets the
 * lightest and the heaviest on each other. GameStarted rolls the first delay and registers for
 * updates. Each update checks the bot count, then the clock, then tries one pair and rolls the
 * next delay. Too few bots, Cleanup or disabling ends the updates until the next GameStarted.
 */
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

AIControlledDasher* BrainOf(Dashers::Dasher* dasher) {
  return dasher ? dynamic_cast<AIControlledDasher*>(dasher->_ai) : nullptr;
}
}  // namespace

void AISuicideSystem::Awake() {
  _bots.reserve(kBotCapacity);
  auto& go = gameObject();
  Data::Hub::DasherSpawned
      .Subscribe([this](Dashers::Dasher* d) {
        if (d && !d->IsControlledByPlayer() && std::find(_bots.begin(), _bots.end(), d) == _bots.end())
          _bots.push_back(d);
      })
      .AddTo(go);
  Data::Hub::DasherRemoved
      .Subscribe([this](Dashers::Dasher* d) {
        auto it = std::find(_bots.begin(), _bots.end(), d);
        if (it != _bots.end()) _bots.erase(it);
      })
      .AddTo(go);
  Data::Hub::GameStarted.Subscribe([this] { StartSystem(); }).AddTo(go);
  Data::Hub::Cleanup
      .Subscribe([this] {
        StopSystem();
        _bots.clear();
      })
      .AddTo(go);
}

void AISuicideSystem::OnDisable() { StopSystem(); }

void AISuicideSystem::StartSystem() {
  _suicideDelay = _minMaxStartDelay.Roll();
  _lastSuicideTime = Platform::Time::time();
  // A start while already running rolls a fresh delay but must not register for updates twice.
  if (!_running) UpdateSys::UpdateSystemExt::StartUpdate(this);
  _running = true;
}

void AISuicideSystem::StopSystem() {
  if (_running) UpdateSys::UpdateSystemExt::StopUpdate(this);
  _running = false;
}

void AISuicideSystem::OnSystemUpdate(float) {
  if (static_cast<int>(_bots.size()) < _minBotCountToSuicde) {
    StopSystem();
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
    // Strict comparisons let the earliest spawned bot win a tie.
    if (!biggest || d->Mass() > biggest->Mass()) biggest = d;
    if (!least || d->Mass() < least->Mass()) least = d;
  }
  // With masses 5, 5, 5 both pointers stay on the first bot and nobody is sent. The caller
  // restarts its delay all the same, so the next try waits a full roll.
  if (!biggest || !least || biggest == least || biggest->Mass() == least->Mass()) return;
  AIControlledDasher* big = BrainOf(biggest);
  AIControlledDasher* small = BrainOf(least);
  if (!big || !small) return;
  big->SetTarget(least);
  small->ForcePursuit(biggest);
}

}  // namespace AI
