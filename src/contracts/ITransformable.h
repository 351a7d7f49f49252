#pragma once
#include "platform/core/Math.h"
#include "platform/core/TypeKey.h"

namespace Platform {
class Transform;
}

namespace Data::Contracts {

// Anything with a place in the world.
class ITransformable {
 public:
  DASHERS_INTERFACE(ITransformable)
  virtual ~ITransformable() = default;
  virtual Platform::Vector3 Position() const = 0;
  virtual Platform::Transform& Transform() const = 0;
};

}  // namespace Data::Contracts
