#pragma once
#include "contracts/ITransformable.h"
#include "platform/core/TypeKey.h"

namespace Data::Contracts {

class ITargetable;

// Something that chases targets (a dasher, through its brain).
class IPursuer : public virtual ITransformable {
 public:
  DASHERS_INTERFACE(IPursuer, ITransformable)
  // True while the pursuer has given up on that target.
  virtual bool HasTimeoutFor(const ITargetable* target) const = 0;
  virtual void SetTarget(ITargetable* target) = 0;
};

}  // namespace Data::Contracts
