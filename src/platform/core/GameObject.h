#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/TypeKey.h"
#include "platform/reactive/Subscription.h"

namespace Platform {

class Component;
class Transform;
class Scene;

// A scene object: name, tag, layer, active flag, one Transform and components.
class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return _tag == tag; }
  int layer() const { return _layer; }
  void SetLayer(int layer);

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  Transform& transform() const { return *_transform; }
  Scene& scene() const { return *_scene; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(DeclaresOwnKey<T>(), "a component class names itself: DASHERS_COMPONENT(Class, Base...)");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }

  // Lookups work for classes and interfaces. InParent starts at this object,
  // InChildren too; inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (T* t = Cast<T>(*c); t && IsLive(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : _components)
      if (T* t = Cast<T>(*c); t && IsLive(c.get())) out.push_back(t);
  }
  // `c` as a T (a class or an interface), or null: by the types' keys
  // (defined in Component.h, where Component is complete).
  template <class T>
  static T* Cast(Component& c);
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

  // The raw list, which can still hold components marked destroyed.
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  // Subscriptions disposed when this object is destroyed.
  void TieSubscription(Subscription s) { _tied.push_back(std::move(s)); }

  static bool IsLive(const Component* c);
  // A key lookup that disagreed with dynamic_cast: a class whose line leaves
  // out a base. Logs an error and aborts (debug builds).
  [[noreturn]] static void ReportKeyMismatch(const Component& c);
  // Defined in Transform.h.
  inline GameObject* ParentObject() const;
  inline std::size_t ChildCount() const;
  inline GameObject& ChildObject(std::size_t index) const;

  // Re-parenting moves the object into its new parent's active state.
  void OnParentChanged();

 private:
  friend class Scene;
  friend class Behaviour;
  // Private, so that objects are made through Scene::CreateGameObject, which stores them in the
  // scene's list.
  GameObject(Scene& scene, std::string name);
  void Attach(std::unique_ptr<Component> component);
  // Combines the parent's state with _activeSelf, runs the hooks on a change and passes the result
  // down.
  void RefreshActiveInHierarchy(bool parentActive);
  void Activate();
  void Deactivate();
  void RunAwakeAndEnable(Component& c);
  void DisposeTied();

  Scene* _scene;
  std::size_t _sceneIndex = 0;  // where the scene keeps it
  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  // Starts false so that the first refresh under an active parent counts as a change and can wake
  // the object.
  bool _activeInHierarchy = false;
  bool _underConstruction = false;
  // Borrowed; _components owns the Transform.
  Transform* _transform = nullptr;
  std::vector<std::unique_ptr<Component>> _components;
  std::vector<Subscription> _tied;
};

}  // namespace Platform

namespace Platform {

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* go = this; go; go = go->ParentObject()) {
    // An inactive starting object is still searched. Inactive ancestors are passed over, but the
    // walk goes on above them.
    if (!includeInactive && !go->activeInHierarchy() && go != this) continue;
    if (T* found = go->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  // A child can be active in the hierarchy only under an active parent, so the whole branch can be
  // skipped.
  if (!includeInactive && !_activeInHierarchy) return nullptr;
  if (T* found = GetComponent<T>()) return found;
  // Depth first: a match deep under the first child wins over one on the second child itself.
  for (std::size_t i = 0, n = ChildCount(); i < n; ++i)
    if (T* found = ChildObject(i).GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy) return;
  GetComponents<T>(out);
  for (std::size_t i = 0, n = ChildCount(); i < n; ++i) ChildObject(i).GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace Platform

#include "platform/core/Transform.h"
