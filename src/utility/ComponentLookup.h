#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"

namespace Referencing {

// From whatever a physics callback or query hands over to the game object
// that owns it: the T on the same object, else the first T up the hierarchy.
class ComponentLookup {
 public:
  template <class T>
  static T* GetPhysRef(const Platform::GameObject* object) {
    if (!object) return nullptr;
    if (T* t = object->GetComponent<T>()) return t;
    return object->GetComponentInParent<T>(true);
  }
  template <class T>
  static T* GetPhysRef(const Platform::Component* component) {
    return component ? GetPhysRef<T>(&component->gameObject()) : nullptr;
  }
  // The hit's collider stands for the hit.
  template <class T>
  static T* GetPhysRef(const Platform::RaycastHit& hit) {
    return GetPhysRef<T>(static_cast<const Platform::Component*>(hit.collider));
  }
};

}  // namespace Referencing
