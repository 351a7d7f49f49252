#pragma once
#include <array>

#include "closed_space/RealObject.h"

namespace Data::Contracts {
class IFood;
}

namespace ClosedSpace {

// The real side of a dasher: its copies are FakeDashers that answer for it.
class RealDasher : public RealObject {
 public:
  DASHERS_COMPONENT(RealDasher, RealObject)
  Data::Contracts::IFood* _dasher = nullptr;  // the dasher, as its copies see it
  Platform::Collider* _bodyCollider = nullptr;

  Platform::Vector3 Scale() const override;
  Platform::Transform* ScaleSource() const override;
  void ForceRefindRealZones();
  void ToggleGunFOV(bool active, bool players);
  void ClearFakeTrails();

 protected:
  FakeObject* CreateFake() override;

 private:
  std::array<Platform::Collider*, 4> _hitsBuffer{};
};

}  // namespace ClosedSpace
