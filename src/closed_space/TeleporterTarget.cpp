/*
 * Moves a root transform between two signals, so listeners of the second one, such as
 * RealObjectsBatch, already read the new position.
 */
#include "closed_space/TeleporterTarget.h"

#include "platform/core/Transform.h"

namespace ClosedSpace {

void TeleporterTarget::Awake() {
  if (!_rootParent) _rootParent = &transform();
}

Platform::Vector3 TeleporterTarget::Position() const { return Transform().position(); }

// The fallback makes this work before Awake has filled in the root.
Platform::Transform& TeleporterTarget::Transform() const { return _rootParent ? *_rootParent : transform(); }

void TeleporterTarget::TeleportTo(const Platform::Vector3& point) {
  BeforeTeleportOccured.Fire();
  Transform().SetPosition(point);
  AfterTeleportOccured.Fire();
}

}  // namespace ClosedSpace
