/*
 * Counts frame time down while enabled and ticks the bot's tree whenever the timer runs out.
 */
#include "ai/TreeTicker.h"

#include "framework/update/UpdateSystemExt.h"
#include "platform/bt/BehaviorTree.h"
#include "platform/core/Random.h"

namespace AI {

void TreeTicker::OnEnable() { UpdateSys::UpdateSystemExt::StartUpdate(this); }

void TreeTicker::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }

void TreeTicker::OnSystemUpdate(float deltaTime) {
  _tickTimer -= deltaTime;
  if (_tickTimer > 0.f) return;
  if (_behavior) _behavior->Tick();
  ++_ticks;
  // With the defaults the next wait is 0.18 to 0.22 seconds; this wait's overshoot is dropped.
  _tickTimer = _tickEach + Platform::Random::Range(-_extraRndValue, _extraRndValue);
}

}  // namespace AI
