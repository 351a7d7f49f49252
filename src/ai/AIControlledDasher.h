#pragma once
#include "ai/AbstractAI.h"
#include "framework/update/IUpdatable.h"
#include "platform/bt/SharedVariable.h"

namespace Dashers {
class Dasher;
}

namespace AI {

class TreeTicker;

// The brain of a bot's dasher: steers the dasher, chases through it (the
// dasher is the pursuer its targets count) and publishes the dasher to the
// bot's tree. Enabled with the dasher's control, it enables its tree ticker.
class AIControlledDasher : public AbstractAI, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(AIControlledDasher, AbstractAI)
  static constexpr int InitialListCapacity = 128;
  // Cosine of the least turn (1 degree) worth steering for.
  static constexpr float kSteeringTolerance = 0.9998477f;

  // Template fields.
  Dashers::Dasher* _dasher = nullptr;
  TreeTicker* _treeTicker = nullptr;

  Dashers::Dasher* Dasher() const { return _dasher; }

  float Radius() const override;
  Platform::Vector3 Position() const override;
  Platform::Transform& Transform() const override;
  void RestoreCollision() override;
  void DisableCollision() override;
  void SetDestination(const Platform::Vector3& point) override;
  using AbstractAI::SetDestination;
  // The dasher's direction, unless it is within a degree of the current one.
  void SetMovementDirection(const Platform::Vector3& direction) override;
  // Tells the previous target, when it changes, that this dasher no longer
  // chases it, and the new one that it does (a copy's real object).
  void SetTarget(ITargetable* target) override;
  void RemoveTarget() override;

  void OnSystemUpdate(float deltaTime) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  bool SetupBTVars() override;

 private:
  Platform::BT::SharedVariable<int>* _sharedMass = nullptr;
};

}  // namespace AI
