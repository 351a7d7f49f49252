#pragma once
#include <array>

#include "closed_space/RealObject.h"

namespace Dashers {
class Dasher;
}

namespace ClosedSpace {

// The real side of a dasher: its copies are FakeDashers that answer for it.
class RealDasher : public RealObject {
 public:
  Dashers::Dasher* _dasher = nullptr;
  Platform::Collider* _bodyCollider = nullptr;

  Platform::Vector3 Scale() const override;
  void ForceRefindRealZones();
  void ToggleGunFOV(bool active);
  void ClearFakeTrails();

 protected:
  FakeObject* CreateFake() override;

 private:
  std::array<Platform::Collider*, 4> _hitsBuffer{};
};

}  // namespace ClosedSpace
