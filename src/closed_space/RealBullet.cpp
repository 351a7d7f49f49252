/*
 * Looks up a shot's zones afresh, given a body collider.
 */
#include "closed_space/RealBullet.h"

namespace ClosedSpace {

void RealBullet::ForceRefindRealZones() {
  if (_bodyCollider) RefindRealZones(*_bodyCollider, _hitsBuffer);
}

}  // namespace ClosedSpace
