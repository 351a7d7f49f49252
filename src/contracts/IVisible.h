#pragma once
#include "contracts/ITransformable.h"

namespace Data::Contracts {

// A figure whose renderer may be seen by a camera (the leader and its copies).
class IVisible : public virtual ITransformable {
 public:
  virtual bool IsVisible() const = 0;
};

}  // namespace Data::Contracts
