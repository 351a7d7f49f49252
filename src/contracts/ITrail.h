#pragma once
#include "platform/core/TypeKey.h"

namespace Platform {
class Transform;
}

namespace Data::Contracts {

// A pooled ribbon drawn behind a moving pivot (a tower's trail), as seen by
// the copies that draw one of their own.
class ITrail {
 public:
  DASHERS_INTERFACE(ITrail)
  virtual ~ITrail() = default;
  // Follows the pivot from now on.
  virtual void TouchTo(Platform::Transform* parent) = 0;
  // Stops following; the ribbon fades out and returns itself to its pool.
  virtual void Drop() = 0;
  // Forgets the points drawn so far (after a jump that must not be drawn).
  virtual void Clear() = 0;
};

}  // namespace Data::Contracts
