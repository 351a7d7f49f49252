#pragma once
#include "contracts/ITransformable.h"
#include "platform/core/TypeKey.h"

namespace Data::Contracts {

// A figure whose renderer may be seen by a camera (the leader and its copies).
class IVisible : public virtual ITransformable {
 public:
  DASHERS_INTERFACE(IVisible, ITransformable)
  virtual bool IsVisible() const = 0;
};

}  // namespace Data::Contracts
