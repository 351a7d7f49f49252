#pragma once
#include "contracts/ISelfCollisionPreventer.h"
#include "contracts/ITargetable.h"
#include "platform/core/TypeKey.h"

namespace Data::Contracts {

// Something a dasher can eat: food, dashers and their mirrored copies.
class IFood : public virtual ISelfCollisionPreventer, public virtual ITargetable {
 public:
  DASHERS_INTERFACE(IFood, ISelfCollisionPreventer, ITargetable)
  // True while commissioned and not yet consumed.
  virtual bool CanBeConsumed() const = 0;
  virtual void Consume() = 0;
  virtual bool IsDasher() const = 0;
  // Equals Mass.
  virtual int ScoreValue() const = 0;
};

}  // namespace Data::Contracts
