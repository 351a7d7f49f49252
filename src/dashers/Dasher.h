/*
 * Declares the dasher as prey, pursuer and pooled object in one class, so that sensors, bots and
 * the pool can each hold it by the type they need. Public fields carry template settings and links
 * to its parts; the private ones hold the state of the current life. SetMovementDirection only
 * sets a goal, which the fixed update turns into velocity between StartMovement and StopMovement.
 * The parts are plain pointers, many of them checked for null before use, and the class deletes
 * none of them.
 */
#pragma once
#include <string>
#include <vector>

#include "contracts/IFood.h"
#include "contracts/IPursuer.h"
#include "framework/pooling/PooledBehaviour.h"
#include "framework/signals/Signal.h"
#include "framework/update/IFixedUpdatable.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Math.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace Platform {
class Collider;
class Rigidbody;
class Template;
}  // namespace Platform
namespace Skins::Data {
struct Skin;
}
namespace ClosedSpace {
class RealDasher;
class TeleporterTarget;
}  // namespace ClosedSpace
namespace PlayerControl {
class PlayerDasherControl;
}

namespace Dashers {

namespace Tower {
class Leader;
class TiledTower;
}  // namespace Tower
class DetectionTrigger;
class EffectsController;
class TowerTrail;

// The avatar of the player and of every bot: runs in its steered direction,
// carries its tower and grows by eating what enters its sensor.
class Dasher : public Pooling::PooledBehaviour,
               public virtual Data::Contracts::IFood,
               public virtual Data::Contracts::IPursuer,
               public UpdateSys::IFixedUpdatable {
 public:
  DASHERS_COMPONENT(Dasher, Pooling::PooledBehaviour, Data::Contracts::IFood, Data::Contracts::IPursuer)
  // Template fields.
  int _initialMass = 1;
  // Upper bound of the mass, and the size reserved for the tile buffers.
  int _massLimit = 100;
  // Share of an eaten dasher's tiles that the eater gains: 30 tiles at 0.5 give 15, before the
  // limit is applied.
  float _massRecievedFromOpponents = 0.5f;
  float _maxSpeed = 8.f;
  // Read at the current mass; the result is multiplied into the speed.
  Platform::AnimationCurve _massToSpeed = Platform::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
  // Push force lost per second.
  float _pushAwayFadeSpeed = 5.f;
  bool _interpolateDirection = true;
  // Each life draws its turning rate from this range, so dashers need not all turn alike.
  float _minDirInterpolationSpeed = 12.f;
  float _maxDirInterpolationSpeed = 15.f;
  int _maxDasherPursuers = 2;
  float _towerMaxCollapseTime = 3.f;
  Platform::Rigidbody* _rigidbody = nullptr;
  // Falls back to the object's own transform in Awake when unset.
  Platform::Transform* _transform = nullptr;
  std::vector<Platform::Collider*> _colliders;
  DetectionTrigger* _foodTrigger = nullptr;
  ClosedSpace::TeleporterTarget* _teleporterTarget = nullptr;
  ClosedSpace::RealDasher* _realDasher = nullptr;
  Tower::TiledTower* _tiledTower = nullptr;
  // Without a template or a pivot the dasher runs without a trail.
  const Platform::Template* _trailTemplate = nullptr;
  Platform::Transform* _trailPivot = nullptr;
  Platform::GameObject* _gunFOVIndicator = nullptr;
  EffectsController* _effects = nullptr;
  // The bot brain (an AI::AIControlledDasher): a behaviour that also answers
  // the pursuer questions. None for the player's dasher.
  Platform::Behaviour* _ai = nullptr;
  bool _controlledByPlayer = false;
  bool _hasAI = false;
  PlayerControl::PlayerDasherControl* _selfPlayer = nullptr;

  SignalsFramework::Signal<> OnCommission;
  // Fires before the object goes back to its pool.
  SignalsFramework::Signal<> OnDecommission;
  SignalsFramework::Signal<int> MassChanged;

  int Id = 0;
  const Platform::Template* Prototype = nullptr;
  std::string Name;
  // Not owned; null is allowed and gives white.
  const Skins::Data::Skin* Skin = nullptr;
  // While false, dashers touched are ignored but food is still eaten. Every reset turns it on
  // again.
  bool CanConsumeDashers = true;

  // Seconds that must be exceeded between two damage pulses.
  static constexpr float _vibroDelay = 0.1f;

  // Life.
  void Init(int id, const Platform::Template* prototype, std::string name, const Skins::Data::Skin* skin);
  void ResetToInitialState();
  void SetSkin(const Skins::Data::Skin* skin);

  // Steering.
  const Platform::Vector3& MovementDirection() const { return _movementDirection; }
  void SetMovementDirection(const Platform::Vector3& direction);
  // Takes effect without a turn, though the facing still catches up gradually.
  void ForceSetMoveDirection(const Platform::Vector3& direction);
  const Platform::Vector3& CurrentDirection() const { return _currentDirection; }
  void StartMovement();
  void StopMovement();
  bool IsMovementStarted() const { return _isMovementStarted; }
  float CurrentSpeed() const;
  // A share of the speed its mass gives (the level's bots may run slower); 1 on every new life.
  void SetSpeedScale(float scale) { _speedScale = scale; }
  float SpeedScale() const { return _speedScale; }
  void SetPushAwayForce(const Platform::Vector3& direction, float force);
  void FadePushAwayForce(float dt);
  float PushAwayForce() const { return _pushAwayForce; }
  const Platform::Vector3& PushAwayForceDir() const { return _pushAwayForceDir; }
  float MoveDirInterpolationSpeed() const { return _moveDirInterpolationSpeed; }

  // Eating and mass.
  void TryToConsumeFood(Data::Contracts::IFood* food);
  // Asks only and changes nothing; TryToConsumeFood also heeds CanConsumeDashers, which this does
  // not.
  bool CanConsume(const Data::Contracts::IFood* food) const;
  void IncreaseMass(int delta);
  void TakeDamage(int damage);
  void SetScoreValue(int value);
  // Counts tiles, not mass; zero without a tower.
  int TowerSize() const;
  float BodyRadius() const { return 1.f; }
  bool IsControlledByPlayer() const { return _controlledByPlayer; }
  bool IsConsumed() const { return _isConsumed; }
  // The start of a match gives the player a moment: until `protectedUntil`
  // (game time) nobody can eat it, and until `unnoticedUntil` bots do not
  // choose it as prey (one that runs into it afterwards still eats it).
  void SetStartGrace(float protectedUntil, float unnoticedUntil);
  bool IsProtected() const;
  bool IsUnnoticed() const;
  Tower::Leader* Leader() const;
  Tower::TiledTower* TiledTower() const { return _tiledTower; }
  ClosedSpace::RealDasher* RealDasher() const { return _realDasher; }
  TowerTrail* Trail() const { return _trail; }

  void EnableConsumtion();
  void DisableConsumtion();
  void EnableControl();
  void DisableControl();
  void ToggleGunFOV(bool active);
  void ToggleCrown(bool active);
  Platform::Transform* GetNearestFakeFor(const Platform::Vector3& point) const;
  bool ContaintsCollider(const Platform::Collider* collider) const;

  // Contracts.
  Platform::Vector3 Position() const override;
  Platform::Transform& Transform() const override;
  int Mass() const override { return _mass; }
  int MaxDasherPursuers() const override { return _maxDasherPursuers; }
  int CurrentDasherPursuers() const override { return static_cast<int>(_currentDasherPursuers.size()); }
  int TargetPriority() const override { return 1; }
  void AddDasherPursuer(Data::Contracts::IPursuer* pursuer) override;
  void RemoveDasherPursuer(Data::Contracts::IPursuer* pursuer) override;
  Data::Contracts::ITargetable* GetRealTarget() override { return this; }
  Platform::Transform& GetNearestAvatarFor(const Platform::Vector3& pos) override;
  bool CanBeConsumed() const override;
  void Consume() override;
  bool IsDasher() const override { return true; }
  int ScoreValue() const override { return _mass; }
  void DisableCollision() override;
  void RestoreCollision() override;
  bool HasTimeoutFor(const Data::Contracts::ITargetable* target) const override;
  void SetTarget(Data::Contracts::ITargetable* target) override;

  // Pool element.
  bool IsAvailable() const override { return false; }
  void Commission() override;
  void Decommission() override;

  void OnSystemFixedUpdate(float deltaTime) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  // Pass false only when the caller grows the tower by its own animation.
  void SetMass(int mass, bool resizeTower);
  void DoMovement(float dt);
  void Cleanup();
  void PlaceTrail();
  void DropTrail();
  void ApplySROptions();
  void PulseDamage();
  void OnLevelWin();
  Platform::Routine CollapseTower();
  Data::Contracts::IPursuer* Brain() const;

  Platform::Vector3 _movementDirection{0.f, 0.f, 1.f};
  bool _isMovementStarted = false;
  bool _isConsumed = false;
  // Game times; minus one lies in the past, so no grace is in force.
  float _protectedUntil = -1.f;
  float _unnoticedUntil = -1.f;
  // Kept between zero and _massLimit by SetMass.
  int _mass = 0;
  std::vector<Data::Contracts::IPursuer*> _currentDasherPursuers;  // insertion order
  // The direction run right now, trailing _movementDirection while interpolation is on.
  Platform::Vector3 _currentDirection{0.f};
  float _moveDirInterpolationSpeed = 12.f;
  float _speedScale = 1.f;
  // Fades to zero in fixed updates, and is added to the running velocity.
  float _pushAwayForce = 0.f;
  Platform::Vector3 _pushAwayForceDir{0.f};
  float _lastDamageVibroTime = -0.1f;
  Platform::MaterialPropertyBlock _colorProp;
  // Borrowed from its pool between PlaceTrail and DropTrail; null otherwise.
  TowerTrail* _trail = nullptr;
  // Scratch space for an eaten tower, kept between meals to avoid new allocations.
  std::vector<Platform::Vector3> _posBuffer;
  std::vector<Platform::Quaternion> _rotationBuffer;
};

}  // namespace Dashers
