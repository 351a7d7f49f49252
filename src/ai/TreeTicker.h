#pragma once
#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"

namespace Platform::BT {
class BehaviorTree;
}

namespace AI {

// Evaluates a bot's tree: on its first frame, then every `_tickEach` seconds
// give or take `_extraRndValue`, so bots spawned together drift apart in
// phase. Trees are evaluated only this way. The tree belongs to the bot's
// brain, which also stops it.
class TreeTicker : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(TreeTicker, Platform::Behaviour)
  // Template fields.
  float _tickEach = 0.2f;
  float _extraRndValue = 0.02f;
  Platform::BT::BehaviorTree* _behavior = nullptr;

  int Ticks() const { return _ticks; }
  void OnSystemUpdate(float deltaTime) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float _tickTimer = 0.f;
  int _ticks = 0;
};

}  // namespace AI
