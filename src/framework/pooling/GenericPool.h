#pragma once
#include <cstddef>
#include <vector>

#include "framework/pooling/IGenericPoolElement.h"
#include "platform/core/OrderedPtrSet.h"

namespace Platform {
class Template;
class Transform;
}  // namespace Platform

namespace Pooling {

// The elements of one template: those handed out and those waiting, parked
// under the pool's container. Both sets keep insertion order, so the element
// handed out next is always the earliest returned one.
class GenericPool {
 public:
  using ElementSet = Platform::OrderedPtrSet<IGenericPoolElement>;

  GenericPool(const Platform::Template* poolTemplate, Platform::Transform* parent);
  virtual ~GenericPool() = default;
  GenericPool(const GenericPool&) = delete;
  GenericPool& operator=(const GenericPool&) = delete;

  Platform::Transform* Parent = nullptr;
  const Platform::Template* Template = nullptr;
  ElementSet InUseElements;
  ElementSet AvailableElements;

  // Unique among the pools of the process and fixed for the pool's life; the
  // value elements carry in PoolRef.
  int Identity() const { return _identity; }

  bool HasAvailableElements() const { return AvailableElements.size() > 0; }
  int AvailableElementsCount() const { return static_cast<int>(AvailableElements.size()); }
  bool HasInUseElements() const { return InUseElements.size() > 0; }
  int InUseElementsCount() const { return static_cast<int>(InUseElements.size()); }
  int GetTotalObjectCount() const { return AvailableElementsCount() + InUseElementsCount(); }

  // Moves the earliest available element to the in-use set (still inactive,
  // still under the container). Null when none is available.
  IGenericPoolElement* PoolFirst();
  template <class T>
  T* PoolFirst() {
    return dynamic_cast<T*>(PoolFirst());
  }

  // Keeps the first `count` available elements and destroys the rest; a
  // count below 1 leaves the pool as it is. In-use elements are never trimmed.
  virtual void TrimTo(int count);
  // Tracks a freshly made element as in use.
  void AddToPool(IGenericPoolElement* element);
  // Room in both sets for `elements` without growing.
  void Reserve(std::size_t elements);
  void ReturnToPool(IGenericPoolElement* element);
  void RemoveFromPool(IGenericPoolElement* element);
  // Decommissions every in-use element; those that do not come back are forgotten.
  void ForceDecommissionAll();

  static void ResetIdentities();

 private:
  void Insert(ElementSet& set, IGenericPoolElement* element);

  std::vector<IGenericPoolElement*> _elementBuffer;
  // Every item of AvailableElements before this index is a hole: hand-outs
  // start here instead of walking past the holes earlier ones left.
  std::size_t _firstAvailable = 0;
  std::size_t _reserved = 0;
  int _identity;
};

}  // namespace Pooling
