#pragma once
#include "framework/pooling/IGenericPoolElement.h"

namespace Pooling {

// An element that can outlive its owner for a while before it goes back (the
// sound player lets a sound ring out). The pools never call these.
class IDelayedDespawnElement : public IGenericPoolElement {
 public:
  DASHERS_INTERFACE(IDelayedDespawnElement, IGenericPoolElement)
  virtual void Detach() = 0;
  virtual void DelayedDecommission() = 0;
};

}  // namespace Pooling
