#pragma once
#include <array>

#include "closed_space/RealObject.h"

namespace ClosedSpace {

// The real side of a battle shot.
class RealBullet : public RealObject {
 public:
  DASHERS_COMPONENT(RealBullet, RealObject)
  Platform::Collider* _bodyCollider = nullptr;

  void ForceRefindRealZones();

 private:
  std::array<Platform::Collider*, 4> _hitsBuffer{};
};

}  // namespace ClosedSpace
