#pragma once
#include "closed_space/FakeObject.h"
#include "contracts/IFood.h"
#include "contracts/ITrail.h"

namespace Platform {
class Template;
}

namespace ClosedSpace {

// A mirrored copy of a dasher. It can be chased and eaten like the real
// dasher, and everything done to it is done to the real one. It knows the
// dasher and its trail only through their contracts (closed space sits below
// the dashers).
class FakeDasher : public FakeObject, public virtual Data::Contracts::IFood {
 public:
  DASHERS_COMPONENT(FakeDasher, FakeObject, Data::Contracts::IFood)
  const Platform::Template* _trailTemplate = nullptr;
  Platform::Transform* _trailPivot = nullptr;
  Platform::GameObject* _gunFOVIndicator = nullptr;
  Data::Contracts::IFood* RealDasher = nullptr;

  bool CanBeConsumed() const override;
  bool IsDasher() const override { return true; }
  int ScoreValue() const override { return Mass(); }
  int Mass() const override;
  void Consume() override;
  int MaxDasherPursuers() const override;
  int CurrentDasherPursuers() const override;
  int TargetPriority() const override { return 1; }
  void AddDasherPursuer(Data::Contracts::IPursuer* pursuer) override;
  void RemoveDasherPursuer(Data::Contracts::IPursuer* pursuer) override;
  Data::Contracts::ITargetable* GetRealTarget() override;
  Platform::Transform& GetNearestAvatarFor(const Platform::Vector3& pos) override;
  void DisableCollision() override;
  void RestoreCollision() override;
  Platform::Vector3 Position() const override { return FakeObject::Position(); }
  Platform::Transform& Transform() const override { return FakeObject::Transform(); }

  void SetPosition(const Platform::Vector3& position) override;
  void SetScale(const Platform::Vector3& scale) override;
  void Place(const Platform::Vector3& position, const Platform::Quaternion& rotation,
             const Platform::Vector3& scale) override;
  void ToggleGunFOV(bool active);
  void PlaceTrail();
  void DropTrail();
  void ClearTrail();
  Data::Contracts::ITrail* Trail() const { return _trail; }

  void Decommission() override;

 private:
  Data::Contracts::ITrail* _trail = nullptr;
};

}  // namespace ClosedSpace
