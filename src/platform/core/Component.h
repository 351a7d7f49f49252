#pragma once
#include <string>

#include "platform/core/Object.h"
#include "platform/core/TypeKey.h"

namespace Platform {

class GameObject;
class Transform;
class Collider;
struct Collision;

// A piece of behaviour or data attached to a GameObject. Lifecycle hooks run
// in engine order: Awake (when the object is first active), OnEnable, Start
// (before the object's first frame), OnDisable, OnDestroy.
class Component : public Object {
 public:
  ~Component() override;

  // The address of this component's part of type `key` (see TypeKey.h), or
  // null when it has none.
  using KeyedComponentSelf = Component;
  virtual void* CastTo(TypeKey key) { return key == KeyOf<Component>() ? static_cast<void*>(this) : nullptr; }

  GameObject& gameObject() const { return *_gameObject; }
  Transform& transform() const;
  const std::string& name() const;

  // Enabled flag; plain components are always enabled (Behaviour adds the switch).
  virtual bool enabled() const { return true; }
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // Physics and application notifications.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationPause(bool) {}
  // Called from the engine's fixed step for components that opted in.
  virtual void FixedUpdate() {}

 protected:
  Component() = default;
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Opt in to FixedUpdate from the engine's step (call from the constructor).
  void UseEngineFixedUpdate() { _engineFixedUpdate = true; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class Behaviour;
  GameObject* _gameObject = nullptr;
  bool _awoken = false;
  bool _onEnableCalled = false;
  bool _started = false;
  bool _startQueued = false;
  bool _engineFixedUpdate = false;
};

}  // namespace Platform

#include "platform/core/GameObject.h"

namespace Platform {
// Inline: every system reaches positions through it, many times a frame.
inline Transform& Component::transform() const { return _gameObject->transform(); }

template <class T>
T* GameObject::Cast(Component& c) {
  static_assert(DeclaresOwnKey<T>(), "a looked-up type names itself: DASHERS_COMPONENT or DASHERS_INTERFACE");
  T* t = static_cast<T*>(c.CastTo(KeyOf<T>()));
#ifndef NDEBUG
  if (t != dynamic_cast<T*>(&c)) ReportKeyMismatch(c);
#endif
  return t;
}

template <class T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
  return _gameObject->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _gameObject->GetComponentInChildren<T>(includeInactive);
}
}  // namespace Platform
