#pragma once
#include "contracts/ITransformable.h"
#include "platform/core/TypeKey.h"

namespace Data::Contracts {

class IPursuer;

// Something that may be chased. A mirrored copy answers for its real object.
class ITargetable : public virtual ITransformable {
 public:
  DASHERS_INTERFACE(ITargetable, ITransformable)
  virtual int Mass() const = 0;
  virtual int MaxDasherPursuers() const = 0;
  virtual int CurrentDasherPursuers() const = 0;
  // 1 for dashers, 0 for food.
  virtual int TargetPriority() const = 0;
  virtual void AddDasherPursuer(IPursuer* pursuer) = 0;
  virtual void RemoveDasherPursuer(IPursuer* pursuer) = 0;
  // The real object behind a mirrored copy; the object itself otherwise.
  virtual ITargetable* GetRealTarget() = 0;
  // The transform of the object or of one of its copies nearest to pos.
  virtual Platform::Transform& GetNearestAvatarFor(const Platform::Vector3& pos) = 0;
};

}  // namespace Data::Contracts
