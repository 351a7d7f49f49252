/*
 * Extends a level element's commissioning to its mirrored copies: they are created first, then the
 * zones around the element are found and reported to the real object. Decommissioning drops zones
 * and copies before the element goes back to its pool.
 */
#include "levels/LevelElementWithFakes.h"

#include <span>

#include "closed_space/RealObject.h"
#include "closed_space/RealZone.h"
#include "levels/Masks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace Levels {

void LevelElementWithFakes::Commission() {
  LevelElement::Commission();
  if (!_realObject) return;
  _realObject->CreateAllFakes();
  FindZones();
}

void LevelElementWithFakes::Decommission() {
  if (!IsCommissioned()) return;
  if (_realObject) {
    _realObject->DropZones();
    _realObject->DecommissionFakes();
  }
  LevelElement::Decommission();
}

void LevelElementWithFakes::FindZones() {
  _realObject->DropZones();
  // The element may have just been moved, and without this the query could still test its old
  // place.
  Platform::Physics::SyncTransforms();
  const int found =
      Platform::Physics::OverlapBoxNonAlloc(transform().position(), Platform::Vector3(0.05f), std::span(_hits),
                                            Platform::Identity(), MaskUtil::Masks::RealZones);
  for (int i = 0; i < found; ++i)
    if (auto* zone = _hits[static_cast<std::size_t>(i)]->gameObject().GetComponent<ClosedSpace::RealZone>())
      _realObject->OnZoneEnter(zone);
  // Leaves no collider pointers behind that could dangle later.
  _hits.fill(nullptr);
  _realObject->ForceTranslateFakes();
}

}  // namespace Levels
