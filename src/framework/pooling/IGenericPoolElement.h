#pragma once
#include "platform/core/TypeKey.h"

namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

namespace Pooling {

// What every pooled component offers its pool. The pool writes the flags; the
// element brings itself to life in Commission and hands itself back from
// Decommission (guarded by IsCommissioned, so a second call does nothing).
class IGenericPoolElement {
 public:
  DASHERS_INTERFACE(IGenericPoolElement)
  virtual ~IGenericPoolElement() = default;

  // Identity of the pool the element belongs to (0 before any pool took it).
  virtual int PoolRef() const = 0;
  virtual void SetPoolRef(int value) = 0;
  // The element has finished its job and the auto pooler may reclaim it.
  virtual bool IsAvailable() const = 0;
  virtual bool IsCommissioned() const = 0;
  virtual void SetIsCommissioned(bool value) = 0;
  // Which pooler it goes back to: the auto pooler when true.
  virtual bool UsesAutoPool() const = 0;
  virtual void SetUsesAutoPool(bool value) = 0;

  virtual void Commission() = 0;
  virtual void Decommission() = 0;
  // Runs from the component's OnDestroy.
  virtual void OnDestroyed() = 0;

  virtual Platform::GameObject& gameObject() const = 0;
  virtual Platform::Transform& transform() const = 0;
};

}  // namespace Pooling
