/*
 * Runs a food's life between the pool and the level. Commission shows it, creates its copies and
 * grows it in. Consume removes it at once and Collapse after shrinking, both through Decommission,
 * which tells listeners, clears the pursuers and returns it to the pool.
 */
#include "food/Food.h"

#include "closed_space/RealObject.h"
#include "framework/pooling/PoolingExt.h"
#include "framework/signals/Hub.h"
#include "platform/core/Transform.h"
#include "presentation/ScaleAdjuster.h"

namespace Foods {

void Food::Awake() {
  // Holes of removed chasers stay until the set compacts past 2 x size + 8.
  _currentTowerPursuers.Reserve(16);
  if (!_transform) _transform = &Platform::Component::transform();
  if (!_sceneObject) _sceneObject = &Platform::Component::gameObject();
}

Platform::Vector3 Food::Position() const { return Transform().position(); }

Platform::Transform& Food::Transform() const { return _transform ? *_transform : Platform::Component::transform(); }

void Food::AddDasherPursuer(Data::Contracts::IPursuer* pursuer) {
  _currentTowerPursuers.Insert(pursuer);
  // With one pursuer left the bound is 10, so the eleventh entry, holes included, triggers
  // compaction.
  if (_currentTowerPursuers.items().size() > 2 * _currentTowerPursuers.size() + 8) _currentTowerPursuers.Compact();
}

void Food::RemoveDasherPursuer(Data::Contracts::IPursuer* pursuer) { _currentTowerPursuers.Remove(pursuer); }

void Food::Commission() {
  SceneObject().SetActive(true);
  _isConsumed = false;
  if (_realObject) _realObject->CreateAllFakes();
  if (_scaleAdjuster) {
    _scaleAdjuster->ForceUpdateScale(Platform::Vector3(0.f));
    _scaleAdjuster->UpdateScale(Platform::Vector3(1.f), _collapsedAnimDuration, nullptr);
  }
  OnCommission.Fire();
}

void Food::Consume() {
  if (_isConsumed) return;
  _isConsumed = true;
  Decommission();
}

void Food::Collapse() {
  // Set before the shrink starts, so the food can't be eaten during it and a Consume call returns
  // early.
  _isConsumed = true;
  if (!_scaleAdjuster) {
    Decommission();
    return;
  }
  _scaleAdjuster->UpdateScale(Platform::Vector3(0.f), _collapsedAnimDuration, [this] { Decommission(); });
}

void Food::Decommission() {
  if (!IsCommissioned()) return;
  OnDecommission.Fire();
  SceneObject().SetActive(false);
  if (_realObject) _realObject->DecommissionFakes();
  _currentTowerPursuers.Clear();
  ::Data::Hub::FoodRemoved.Fire(this);
  ::Data::Hub::TargetRemoved.Fire(this);
  // Comes last, so listeners are told about the food before the pool can hand it out again.
  Pooling::PoolingExt::ReturnToPool(this);
}

}  // namespace Foods
