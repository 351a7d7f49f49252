#pragma once
#include <array>

#include "levels/LevelElement.h"

namespace ClosedSpace {
class RealObject;
}
namespace Platform {
class Collider;
}

namespace Levels {

// A level element near an arena edge, shown again across it by its three
// mirrored copies.
class LevelElementWithFakes : public LevelElement {
 public:
  DASHERS_COMPONENT(LevelElementWithFakes, LevelElement)
  ClosedSpace::RealObject* _realObject = nullptr;  // editor

  void Commission() override;
  void Decommission() override;

 private:
  // A level element never moves, so instead of waiting for trigger reports
  // it asks once which zones it stands in; the zones then keep its copies
  // in place every frame.
  void FindZones();
  std::array<Platform::Collider*, 4> _hits{};
};

}  // namespace Levels
