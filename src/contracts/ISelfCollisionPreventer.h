#pragma once
#include "platform/core/TypeKey.h"

namespace Data::Contracts {

// Switches the object's own colliders off and on around a physics query, so
// the query does not find the asker itself.
class ISelfCollisionPreventer {
 public:
  DASHERS_INTERFACE(ISelfCollisionPreventer)
  virtual ~ISelfCollisionPreventer() = default;
  virtual void DisableCollision() = 0;
  virtual void RestoreCollision() = 0;
};

}  // namespace Data::Contracts
