/*
 * Reports the zone's centre, using its own transform when none is set.
 */
#include "closed_space/FakeZone.h"

#include "platform/core/Transform.h"

namespace ClosedSpace {

Platform::Vector3 FakeZone::CenterPosition() const { return (_center ? *_center : transform()).position(); }

}  // namespace ClosedSpace
