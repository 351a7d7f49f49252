#pragma once
#include <span>
#include <vector>

#include "ai/nodes/BotTask.h"
#include "ai/nodes/SharedKinds.h"
#include "platform/core/Math.h"

namespace AI::Nodes {

class RemoveTarget : public BotAction {
 public:
  Platform::BT::TaskStatus OnUpdate() override;
};

// Swaps a mirrored copy held as target for its real object. Success.
class DirectToRealTarget : public BotAction {
 public:
  Platform::BT::TaskStatus OnUpdate() override;
};

// Heads for the target's avatar nearest the bot (through a wrap edge when
// that is shorter), and for a running dasher where it will be when the bot
// gets there: ahead along its run by its speed times the bot's time to reach
// it, at most `MaxLead` seconds of it. Running; Failure without a target.
class FollowTarget : public BotAction {
 public:
  float MaxLead = 0.f;

  Platform::BT::TaskStatus OnUpdate() override;
  // The point to run for: `avatar`, led along the prey's run.
  static Platform::Vector3 LeadPoint(const Platform::Vector3& avatar, const Platform::Vector3& self,
                                     const Platform::Vector3& preyVelocity, float ownSpeed, float maxLead);
};

// Heads for the point `_maintainedDistance` from the target's nearest avatar
// on the bot's side: closes in when farther, backs off when nearer.
class KeepDistanceToTarget : public BotAction {
 public:
  float _maintainedDistance = 6.f;
  Platform::BT::TaskStatus OnUpdate() override;

  // The point `distance` from `avatar` towards `self` (the avatar itself when they meet).
  static Platform::Vector3 KeptPoint(const Platform::Vector3& avatar, const Platform::Vector3& self, float distance);
};

// Runs from the dashers in FleeFrom: samples walkable points ahead along the
// mean direction away from them and takes the one farthest along it that is
// neither at a threat nor at the bot. A new point at most every NewPointEach s.
class FleeFromDashers : public BotAction {
 public:
  static constexpr int MaxFleePoints = 64;
  Platform::BT::VarRef<DasherList> FleeFrom;
  Platform::BT::VarRef<int> NumberOfFleePoints{10};
  Platform::BT::VarRef<float> PointGenerationRadius{10.f};
  Platform::BT::VarRef<float> NewPointEach{1.f};
  Platform::BT::VarRef<float> ForwardShiftDistance{1.f};
  Platform::BT::VarRef<float> IgnorePointsTooCloseThan{2.f};

  void OnAwake() override;
  void OnStart() override;
  Platform::BT::TaskStatus OnUpdate() override;

  // A point at a threat (within 1 unit) or too near the bot (within
  // ignoreCloserThan + 1) is no place to flee to.
  static bool Discarded(const Platform::Vector3& point, const Platform::Vector3& self,
                        std::span<const Platform::Vector3> threats, float ignoreCloserThan);

 private:
  const DasherList* _fleeFrom = nullptr;
  int _count = 10;
  float _radius = 10.f, _each = 1.f;
  float _lastPointTime = -1.e9f;
  std::vector<Platform::Vector3> _threats;
  std::vector<Platform::Vector3> _generated;
  std::vector<Platform::Vector3> _valid;
};

// Now and then a random point of the level as destination: at the first
// update, every RepathDelay s, and when the bot arrives. Success.
class Wander : public BotAction {
 public:
  Platform::BT::VarRef<float> RepathDelay{5.f};
  Platform::BT::TaskStatus OnUpdate() override;
  const Platform::Vector3& Destination() const { return _destination; }

 private:
  bool _picked = false;
  float _lastPick = 0.f;
  Platform::Vector3 _destination{0.f};
};

// TransformDest, else the first of TransformList, as destination.
class SetMovementDestination : public BotAction {
 public:
  Platform::BT::VarRef<Platform::Weak<Platform::Transform>> TransformDest;
  Platform::BT::VarRef<Nodes::TransformList> TransformList;
  Platform::BT::TaskStatus OnUpdate() override;
};

class GetTargetMass : public BotAction {
 public:
  Platform::BT::VarRef<float> Result{0.f};
  Platform::BT::TaskStatus OnUpdate() override;
};

}  // namespace AI::Nodes
