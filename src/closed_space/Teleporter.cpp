/*
 * Moves a TeleporterTarget that enters the trigger to the point with the same offset, mirrored if
 * asked, from the opposite teleporter.
 */
#include "closed_space/Teleporter.h"

#include "closed_space/TeleporterTarget.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "utility/ComponentLookup.h"

namespace ClosedSpace {

using Platform::Vector3;

void Teleporter::Awake() {
  if (!_transform) _transform = &transform();
}

Vector3 Teleporter::Destination(const Vector3& targetPosition, const Vector3& teleporterPosition,
                                const Vector3& oppositePosition, InvertCoordiantes mode) {
  // Teleporter at x 10, opposite at -10, target at 9: the offset is -1, so the target lands at
  // -11, or at -9 when x is inverted.
  Vector3 offset = targetPosition - teleporterPosition;
  if (mode == InvertCoordiantes::OnlyX || mode == InvertCoordiantes::BothXAndY) offset.x = -offset.x;
  if (mode == InvertCoordiantes::OnlyZ || mode == InvertCoordiantes::BothXAndY) offset.z = -offset.z;
  return oppositePosition + offset;
}

void Teleporter::OnTriggerEnter(Platform::Collider& other) {
  auto* target = Referencing::ComponentLookup::GetPhysRef<TeleporterTarget>(&other);
  // Colliders without a target are ignored, and so is everything while no opposite teleporter is
  // set.
  if (!target || !_oppositeTeleporter) return;
  target->TeleportTo(
      Destination(target->Position(), _transform->position(), _oppositeTeleporter->position(), _invertPosition));
}

}  // namespace ClosedSpace
