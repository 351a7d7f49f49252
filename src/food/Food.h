#pragma once
#include "contracts/IFood.h"
#include "framework/pooling/PooledBehaviour.h"
#include "framework/signals/Signal.h"
#include "platform/core/OrderedPtrSet.h"

namespace ClosedSpace {
class RealObject;
}
namespace Presentation {
class ScaleAdjuster;
}
namespace Data::Contracts {
class IPursuer;
}

namespace Foods {

// A pooled consumable lying (or walking) on the level. It grows in when it
// appears; eating it removes it at once, collapsing shrinks it out first.
class Food : public Pooling::PooledBehaviour, public virtual Data::Contracts::IFood {
 public:
  DASHERS_COMPONENT(Food, Pooling::PooledBehaviour, Data::Contracts::IFood)
  // Template fields.
  int _mass = 1;
  float _collapsedAnimDuration = 0.5f;
  int _maxTowerPursuers = 1;
  ClosedSpace::RealObject* _realObject = nullptr;
  Presentation::ScaleAdjuster* _scaleAdjuster = nullptr;
  Platform::Transform* _transform = nullptr;
  Platform::GameObject* _sceneObject = nullptr;

  // For the template's own parts (a walking food starts and stops walking
  // on these): after it appears, and as it starts to leave.
  SignalsFramework::Signal<> OnCommission;
  SignalsFramework::Signal<> OnDecommission;

  // Contracts.
  Platform::Vector3 Position() const override;
  Platform::Transform& Transform() const override;
  bool CanBeConsumed() const override { return IsCommissioned() && !_isConsumed; }
  int Mass() const override { return _mass; }
  int ScoreValue() const override { return _mass; }
  bool IsDasher() const override { return false; }
  bool IsTower() const { return false; }
  int MaxDasherPursuers() const override { return _maxTowerPursuers; }
  int MaxTowerPursuers() const { return _maxTowerPursuers; }
  int CurrentDasherPursuers() const override { return static_cast<int>(_currentTowerPursuers.size()); }
  int CurrentTowerPursuers() const { return CurrentDasherPursuers(); }
  int TargetPriority() const override { return 0; }
  void AddDasherPursuer(Data::Contracts::IPursuer* pursuer) override;
  void RemoveDasherPursuer(Data::Contracts::IPursuer* pursuer) override;
  Data::Contracts::ITargetable* GetRealTarget() override { return this; }
  Platform::Transform& GetNearestAvatarFor(const Platform::Vector3&) override { return Transform(); }
  void DisableCollision() override {}
  void RestoreCollision() override {}
  void Consume() override;
  void Collapse();

  // Pool element.
  bool IsAvailable() const override { return false; }
  void Commission() override;
  void Decommission() override;

  bool IsConsumed() const { return _isConsumed; }

 protected:
  void Awake() override;

 private:
  Platform::GameObject& SceneObject() const { return _sceneObject ? *_sceneObject : gameObject(); }

  bool _isConsumed = false;
  Platform::OrderedPtrSet<Data::Contracts::IPursuer> _currentTowerPursuers;
};

}  // namespace Foods
