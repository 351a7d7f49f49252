#pragma once
#include <memory>
#include <vector>

#include "ai/PursuitTimeoutData.h"
#include "contracts/IPursuer.h"
#include "contracts/ISelfCollisionPreventer.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "utility/RangedFloat.h"

namespace Platform {
class Path;
class Seeker;
}  // namespace Platform
namespace Platform::BT {
class BehaviorTree;
}

namespace AI {

struct AISettingsBlock;

// The continuous part of a bot's mind: steering along paths to the current
// destination, holding and timing the current target, and the wander and
// battle cycles the bot's tree reads. The tree decides; the brain carries out.
//
// Time-outs: a pursuit that outlasts its duration puts the target on the
// time-out list (unless it is there already, as for a forced pursuit) and
// drops it. Battle mode freezes pursuit durations and time-outs.
class AbstractAI : public Platform::Behaviour,
                   public virtual Data::Contracts::IPursuer,
                   public virtual Data::Contracts::ISelfCollisionPreventer {
 public:
  DASHERS_COMPONENT(AbstractAI, Platform::Behaviour, Data::Contracts::IPursuer,
                    Data::Contracts::ISelfCollisionPreventer)
  using ITargetable = Data::Contracts::ITargetable;
  using RangedFloat = EditorExtensions::Data::RangedFloat;

  // Template fields.
  RangedFloat _minMaxPursuitDuration{5.f, 5.f, 0.f, 100.f};
  RangedFloat _minMaxPursuitTimeout{5.f, 5.f, 0.f, 100.f};
  bool _wanderingEnabled = true;
  RangedFloat _minMaxWanderDuration{1.f, 2.f, 0.f, 100.f};
  RangedFloat _minMaxWanderTimeout{6.f, 9.f, 0.f, 100.f};
  RangedFloat _minMaxAttackDuration{2.f, 3.f, 0.f, 100.f};
  RangedFloat _minMaxRetreatDuration{2.f, 3.f, 0.f, 100.f};
  float _repathRate = 0.15f;
  float _delayBeforeRepathToSamePoint = 1.f;
  // The player is taken for prey only this near (0: at any distance the bot looks).
  float _playerNoticeDistance = 0.f;
  // The share of the player's run its duel throws lead (1: all of it).
  float _aimLead = 1.f;
  Platform::Seeker* _seeker = nullptr;
  // The bot's tree; it must define "PursuitDuration", "BattleAttackDuration"
  // and "WanderDuration" as shared floats. Without it (or with a tree that
  // lacks them, which is logged and dropped) the brain drives nothing.
  std::unique_ptr<Platform::BT::BehaviorTree> _behaviour;

  bool IsForcePursuit = false;
  // Whether the forced pursuit may be given up when the bot sees it is about
  // to be eaten (false for the population control's late send-offs).
  bool ForcePursuitMayBeGivenUp = true;
  ITargetable* Target = nullptr;

  ~AbstractAI() override;

  virtual float Radius() const = 0;
  Platform::Vector3 Position() const override = 0;
  Platform::Transform& Transform() const override = 0;
  bool HasTarget() const { return Target != nullptr; }

  virtual void SetDestination(const Platform::Vector3& point);
  void SetDestination(const Platform::Transform& transform);
  virtual void SetMovementDirection(const Platform::Vector3& direction) = 0;
  void SetTarget(ITargetable* target) override;
  void ForcePursuit(ITargetable* target, bool mayBeGivenUp = true);
  virtual void RemoveTarget();
  bool HasTimeoutFor(const ITargetable* target) const override;

  bool BattleMode() const { return _battleMode; }
  void SetBattleMode(bool value);
  void ApplySettings(const AISettingsBlock& settings);
  // Heads for the target at once instead of at the next repath.
  void ForceReapth();
  // Swaps a mirrored copy held as target for its real object.
  void DirectToRealTarget();

  float PlayerNoticeDistance() const { return _playerNoticeDistance; }
  float AimLead() const { return _aimLead; }
  const RangedFloat& MinMaxPursuitDuration() const { return _minMaxPursuitDuration; }
  const RangedFloat& MinMaxPursuitTimeout() const { return _minMaxPursuitTimeout; }

  // The cycle values shared with the tree ("PursuitDuration", "WanderDuration",
  // "BattleAttackDuration"): seconds left, 0 or less once over.
  float PursuitDuration() const { return *_pursuitDuration; }
  float WanderDuration() const { return *_wanderDuration; }
  float BattleAttackDuration() const { return *_battleAttackDuration; }
  float WanderTimeout() const { return _wanderTimeout; }
  float BattleRetreatDuration() const { return _battleRetreatDuration; }
  const Platform::Vector3& MoveDestination() const { return _moveDest; }
  const std::vector<Platform::Vector3>& PathPoints() const { return _path; }
  int PathIndex() const { return _pathIndex; }
  const std::vector<PursuitTimeoutData>& TimeoutQueue() const { return _timeoutQueue; }
  const Platform::Vector3& LastEndPointReached() const { return _lastEndPointReached; }
  float LastReachedTime() const { return _lastReachedTime; }

 protected:
  void Awake() override;
  // Looks up the tree's variables the brain shares. False when the tree lacks
  // one (then logged, and the tree dropped by the caller).
  virtual bool SetupBTVars();
  // The real object behind Target, as it was when Target was set.
  ITargetable* RealTarget() const { return _realTarget; }
  // Drops a tree that cannot drive the brain, with one log line.
  void RefuseTree(const char* what);
  virtual void ResetToInitialState();
  void Cleanup();
  virtual void OnPathComplete(Platform::Path& path);

  // The frame's work, in order: path, pursuit timers (not in battle), battle
  // timers (in battle), wander timers (when enabled).
  void Tick(float dt);
  void TraversePath();
  void RequestPath();

 private:
  bool TryGetNextDirection(Platform::Vector3& direction);
  void AddPursuitTimeout();
  void ReleaseClaimedPath();

  bool _battleMode = false;
  // The real object behind Target when it was set: a copy is returned (and
  // forgets its real object) before the real one's removal is announced.
  ITargetable* _realTarget = nullptr;
  Platform::Vector3 _moveDest{0.f};
  bool _shouldRepath = false;
  float _lastRepath = 0.f;
  Platform::Path* _claimedPath = nullptr;
  std::vector<Platform::Vector3> _path;  // copied: the path finder recycles paths
  int _pathIndex = 0;
  float _ownPursuitDuration = 0.f, _ownWanderDuration = 0.f, _ownBattleAttackDuration = 0.f;
  float* _pursuitDuration = &_ownPursuitDuration;
  float* _wanderDuration = &_ownWanderDuration;
  float* _battleAttackDuration = &_ownBattleAttackDuration;
  float _wanderTimeout = 0.f;
  float _battleRetreatDuration = 0.f;
  // The time-out set and its countdown list. A bot gives up on a handful of
  // targets at most, so the set is a flat list searched in place.
  std::vector<const ITargetable*> _timeouts;
  std::vector<PursuitTimeoutData> _timeoutQueue;
  Platform::Vector3 _lastEndPointReached{0.f};
  float _lastReachedTime = 0.f;
};

}  // namespace AI
