/*
 * Owns an object's components and drives their hooks from its active state. SetActive and
 * OnParentChanged both end in RefreshActiveInHierarchy, which combines the object's own flag with
 * its parent's, runs Activate or Deactivate on a change, then descends to the children. Components
 * added later enter through Attach and meet the same RunAwakeAndEnable. While the scene is
 * constructing, both paths record state but run no hooks.
 */
#include "platform/core/GameObject.h"

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"

namespace Platform {

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {
  auto t = std::unique_ptr<Transform>(new Transform());
  _transform = t.get();
  t->_gameObject = this;
  _components.push_back(std::move(t));
}

GameObject::~GameObject() { DisposeTied(); }

void GameObject::DisposeTied() {
  // Disposing may run code that ties more; drain until empty.
  while (!_tied.empty()) {
    // Taken out of the member first: a Dispose that ties another subscription would otherwise grow
    // the vector under this loop.
    auto tied = std::move(_tied);
    _tied.clear();
    for (auto& s : tied) s.Dispose();
  }
}

void GameObject::SetLayer(int layer) {
  const int kept = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
  if (kept != layer)
    Log::Warning("GameObject:: (" + _name + ") SetLayer(" + std::to_string(layer) +
                 "): layers run from 0 to 31; set to " + std::to_string(kept));
  // The cull reads the layer with the box it keeps.
  if (kept != _layer && _transform) _transform->RaiseChangeFlag();
  _layer = kept;
}

bool GameObject::IsLive(const Component* c) { return !c->IsDestroyed(); }

void GameObject::ReportKeyMismatch(const Component& c) {
  Log::Error(std::string("GameObject:: (") + c.gameObject().name() + ") a lookup by type key disagrees with " +
             "dynamic_cast on a " + typeid(c).name() + ": its DASHERS_COMPONENT line leaves out a base");
  std::abort();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c._gameObject = this;
  _components.push_back(std::move(component));
  if (_transform) _transform->Touch();
  _scene->RegisterComponent(c);
  if (!_scene->IsConstructing()) RunAwakeAndEnable(c);
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  _transform->Touch();
  GameObject* parent = ParentObject();
  RefreshActiveInHierarchy(parent ? parent->_activeInHierarchy : true);
}

void GameObject::OnParentChanged() {
  GameObject* parent = ParentObject();
  RefreshActiveInHierarchy(parent ? parent->_activeInHierarchy : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  bool now = parentActive && _activeSelf;
  // Children depend on this object only through the combined state, so when it is unchanged the
  // whole subtree can be left alone.
  if (now == _activeInHierarchy) return;
  _activeInHierarchy = now;
  if (!_scene->IsConstructing()) {
    if (now)
      Activate();
    else
      Deactivate();
  }
  // Hooks may have re-parented or toggled things; read the state afresh.
  for (std::size_t i = 0; i < ChildCount(); ++i) ChildObject(i).RefreshActiveInHierarchy(_activeInHierarchy);
}

void GameObject::Activate() {
  // Indexed against the live size, because a hook may add components and reallocate the vector; it
  // stops once a hook deactivates the object.
  for (std::size_t i = 0; i < _components.size() && _activeInHierarchy; ++i) {
    Component& c = *_components[i];
    if (!c.IsDestroyed()) RunAwakeAndEnable(c);
  }
}

void GameObject::Deactivate() {
  for (std::size_t i = 0; i < _components.size(); ++i) {
    Component& c = *_components[i];
    if (c._onEnableCalled) {
      c._onEnableCalled = false;
      c.OnDisable();
    }
    if (auto* b = Cast<Behaviour>(c)) b->StopAllRoutines();
  }
}

void GameObject::RunAwakeAndEnable(Component& c) {
  if (!_activeInHierarchy || c.IsDestroyed()) return;
  if (!c._awoken) {
    c._awoken = true;
    c.Awake();
  }
  // Awake may have deactivated the object, or disabled or destroyed the component, so everything
  // is checked again.
  if (!_activeInHierarchy || !c.enabled() || c.IsDestroyed()) return;
  if (!c._onEnableCalled) {
    c._onEnableCalled = true;
    c.OnEnable();
  }
  // OnEnable may have switched the component off again, which clears _onEnableCalled; _startQueued
  // keeps repeated enabling from queueing Start twice.
  if (!c._started && !c._startQueued && c._onEnableCalled) {
    c._startQueued = true;
    _scene->QueueStart(c);
  }
}

}  // namespace Platform
