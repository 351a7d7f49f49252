#pragma once
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "framework/pooling/GenericPool.h"
#include "framework/pooling/IGenericPoolElement.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class Template;
class Transform;
}  // namespace Platform

namespace Pooling {

// Owns every pool of one kind, one per template, created on first request.
// Elements are handed out commissioned and come back through ReturnToPool.
class GenericPooler : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(GenericPooler, Platform::Behaviour)
  // Where a handed-out element goes: parent first, then world position and
  // rotation.
  struct Placement {
    bool hasParent = false;
    Platform::Transform* parent = nullptr;
    bool worldPositionStays = false;
    bool hasPosition = false;
    Platform::Vector3 position{0.f};
    bool hasRotation = false;
    Platform::Quaternion rotation{1.f, 0.f, 0.f, 0.f};
  };

  // Takes an element of the template (making one when none is available),
  // places it, commissions it and returns it. Throws std::invalid_argument
  // for a null template; null when the template carries no element.
  virtual IGenericPoolElement* InstantiateFromPool(const Platform::Template* poolTemplate, const Placement& placement);

  template <class T>
  T* InstantiateFromPool(const Platform::Template* t) {
    return As<T>(InstantiateFromPool(t, Placement{}));
  }
  template <class T>
  T* InstantiateFromPool(const Platform::Template* t, const Platform::Vector3& position) {
    Placement p;
    p.hasPosition = true;
    p.position = position;
    return As<T>(InstantiateFromPool(t, p));
  }
  template <class T>
  T* InstantiateFromPool(const Platform::Template* t, const Platform::Quaternion& rotation) {
    Placement p;
    p.hasRotation = true;
    p.rotation = rotation;
    return As<T>(InstantiateFromPool(t, p));
  }
  template <class T>
  T* InstantiateFromPool(const Platform::Template* t, const Platform::Vector3& position,
                         const Platform::Quaternion& rotation) {
    Placement p;
    p.hasPosition = p.hasRotation = true;
    p.position = position;
    p.rotation = rotation;
    return As<T>(InstantiateFromPool(t, p));
  }
  template <class T>
  T* InstantiateFromPool(const Platform::Template* t, Platform::Transform* parent, bool worldPositionStays) {
    Placement p;
    p.hasParent = true;
    p.parent = parent;
    p.worldPositionStays = worldPositionStays;
    return As<T>(InstantiateFromPool(t, p));
  }
  template <class T>
  T* InstantiateFromPool(const Platform::Template* t, const Platform::Vector3& position,
                         const Platform::Quaternion& rotation, Platform::Transform* parent, bool worldPositionStays) {
    Placement p;
    p.hasParent = p.hasPosition = p.hasRotation = true;
    p.parent = parent;
    p.worldPositionStays = worldPositionStays;
    p.position = position;
    p.rotation = rotation;
    return As<T>(InstantiateFromPool(t, p));
  }
  template <class T>
  T* InstantiateFromPool(const Platform::Template* t, const Platform::Vector3& position, Platform::Transform* parent,
                         bool worldPositionStays) {
    Placement p;
    p.hasParent = p.hasPosition = true;
    p.parent = parent;
    p.worldPositionStays = worldPositionStays;
    p.position = position;
    return As<T>(InstantiateFromPool(t, p));
  }
  template <class T>
  T* InstantiateFromPool(const Platform::Template* t, const Platform::Quaternion& rotation, Platform::Transform* parent,
                         bool worldPositionStays) {
    Placement p;
    p.hasParent = p.hasRotation = true;
    p.parent = parent;
    p.worldPositionStays = worldPositionStays;
    p.rotation = rotation;
    return As<T>(InstantiateFromPool(t, p));
  }

  // An element of the template's pool, uncommissioned and unplaced.
  IGenericPoolElement* TakeFromPool(const Platform::Template* poolTemplate);
  template <class T>
  T* TakeFromPool(const Platform::Template* poolTemplate) {
    return As<T>(TakeFromPool(poolTemplate));
  }
  // Creates the template's pool and its container under this pooler.
  GenericPool& InstantiatePool(const Platform::Template* poolTemplate);
  // Brings the available count to `count`: creates the missing ones parked at
  // the position, or trims the surplus.
  void SustainPool(const Platform::Template* poolTemplate, int count, const Platform::Vector3& preWarmPosition,
                   bool isAuto);
  // Creates `count` elements parked inactive at the position, all available.
  void InitializeObjects(const Platform::Template* poolTemplate, int count, const Platform::Vector3& preWarmPosition,
                         bool isAuto);
  void ReturnToPool(IGenericPoolElement* element);
  virtual void RemoveFromPool(IGenericPoolElement* element);
  void ForceDecommissionAll();
  // Available plus in use; 0 when the template has no pool.
  int GetTotalObjectCount(const Platform::Template* poolTemplate) const;

  GenericPool* FindPool(const Platform::Template* poolTemplate) const;
  GenericPool* FindPoolByIdentity(int identity) const;
  // In creation order.
  const std::vector<std::unique_ptr<GenericPool>>& Pools() const { return _pools; }

 protected:
  void Awake() override { AfterCreated(); }
  virtual void AfterCreated();
  virtual IGenericPoolElement* ObtainElement(GenericPool& pool);
  virtual IGenericPoolElement* InstantiateNew(GenericPool& pool);
  virtual void OnInstantiatePostProcess(IGenericPoolElement& element);

  std::unordered_map<const Platform::Template*, GenericPool*> PoolerLibrary;  // lookup only, never walked
  std::unordered_map<int, GenericPool*> HashReference;                        // lookup only, never walked

 private:
  template <class T>
  static T* As(IGenericPoolElement* element) {
    static_assert(std::is_base_of_v<IGenericPoolElement, T>, "pooled types implement IGenericPoolElement");
    return dynamic_cast<T*>(element);
  }
  static void ApplyPlacement(Platform::Transform& transform, const Placement& placement);

  std::vector<std::unique_ptr<GenericPool>> _pools;  // owns the pools; walks go in this order
};

}  // namespace Pooling
