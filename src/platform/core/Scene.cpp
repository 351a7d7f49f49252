#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"

namespace Platform {
namespace {
Scene* g_active = nullptr;

template <class V, class T>
void EraseValue(V& v, T value) {
  v.erase(std::remove(v.begin(), v.end(), value), v.end());
}
}  // namespace

// Holes left by freed objects are closed once, when the outermost destruction
// ends (a hook that throws still ends it). The scene's own teardown keeps
// them open to the end.
Scene::FreeingScope::~FreeingScope() {
  if (--scene._freeing == 0 && !scene._tearingDown) scene.CloseHoles();
}

Scene::FreeingScope Scene::Freeing() {
  ++_freeing;
  return FreeingScope{*this};
}

// Scenes can nest: the newest becomes active, and its destructor hands the role back to the one
// before.
Scene::Scene() : _previousActive(g_active) { g_active = this; }

Scene::~Scene() {
  _tearingDown = true;
  // Tear down root by root, newest last, so hooks see a consistent scene.
  // The holes stay open until the end: everything before `front` is freed.
  std::size_t front = 0;
  for (;;) {
    while (front < _objects.size() && !_objects[front]) ++front;
    if (front == _objects.size()) break;
    GameObject* root = nullptr;
    for (std::size_t i = front; i < _objects.size() && !root; ++i)
      if (_objects[i] && !_objects[i]->transform().parent()) root = _objects[i].get();
    DestroyNow(root ? *root : *_objects[front]);
  }
  _objects.clear();
  _holes = 0;
  if (g_active == this) g_active = _previousActive;
}

Scene& Scene::Active() { return *g_active; }
bool Scene::HasActive() { return g_active != nullptr; }

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject& go = *owned;
  go._sceneIndex = _objects.size();
  _objects.push_back(std::move(owned));
  if (IsConstructing()) _constructed.push_back(&go);
  if (parent) {
    go.transform().SetParent(parent, false);  // also settles the active state
  } else {
    go.RefreshActiveInHierarchy(true);
  }
  return go;
}

GameObject& Scene::Instantiate(const Template& recipe, Transform* parent, bool worldPositionStays) {
  // The pass holds hooks back until components, children and parent are in place, so Awake sees
  // the finished object.
  BeginConstruction();
  GameObject* root = nullptr;
  try {
    root = &CreateGameObject(recipe.name());
    recipe.Build(*root);
    if (parent) root->transform().SetParent(parent, worldPositionStays);
  } catch (...) {
    // Needed on the throwing path too: the depth would otherwise stay above zero and later objects
    // would not wake.
    EndConstruction();
    throw;
  }
  EndConstruction();
  return *root;
}

GameObject& Scene::Instantiate(const Template& recipe, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
  BeginConstruction();
  GameObject* root = nullptr;
  try {
    root = &CreateGameObject(recipe.name());
    recipe.Build(*root);
    if (parent) root->transform().SetParent(parent, false);
    // Placed before EndConstruction, so Awake already sees the requested pose.
    root->transform().SetPositionAndRotation(position, rotation);
  } catch (...) {
    EndConstruction();
    throw;
  }
  EndConstruction();
  return *root;
}

void Scene::EndConstruction() {
  // A nested pass leaves the waking to the outermost one.
  if (--_constructionDepth > 0) return;
  // Every object built in this pass wakes up now, in creation order (parents
  // before children).
  auto built = std::move(_constructed);
  // A woken hook may instantiate again, and that pass must collect into an empty list.
  _constructed.clear();
  for (GameObject* go : built)
    if (!go->IsDestroyed() && go->activeInHierarchy()) go->Activate();
}

void Scene::RegisterComponent(Component& c) {
  // The opt-in is read once, before Awake runs, so setting it from a hook has no effect.
  if (c._engineFixedUpdate) _engineFixed.push_back(&c);
}

void Scene::Destroy(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  // Marked at once, so lookups skip the object and a second Destroy does nothing, while its hooks
  // and memory wait for the queue.
  object->MarkDestroyRequested();
  // Goes to the object's own scene, which need not be the active one.
  object->_scene->_destroyQueue.push_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->IsDestroyed()) return;
  if (dynamic_cast<Transform*>(component)) {  // a transform goes with its object
    Log::Warning("Scene:: (" + component->gameObject().name() +
                 ") Destroy of a Transform is ignored; destroy its GameObject instead");
    return;
  }
  component->MarkDestroyRequested();
  component->gameObject()._scene->_componentDestroyQueue.push_back(component);
}

// Runs the hooks and frees the memory before returning, so references into the subtree are dead
// afterwards.
void Scene::DestroyImmediate(GameObject& object) { DestroyNow(object); }

void Scene::RunStarts() {
  // Components enabled during this pass start next frame.
  _startBatch.swap(_startQueue);
  _startQueue.clear();
  for (std::size_t i = 0; i < _startBatch.size(); ++i) {
    Component* c = _startBatch[i];
    // Forget nulls the entries of destroyed components so that the indices of this walk hold.
    if (!c) continue;
    // Cleared even when Start is skipped below; otherwise RunAwakeAndEnable would not queue the
    // component again.
    c->_startQueued = false;
    if (c->_started || !c->isActiveAndEnabled()) continue;  // starts when next enabled
    c->_started = true;
    c->Start();
  }
  _startBatch.clear();
}

void Scene::RunEngineFixedUpdates() {
  // The size is read each turn, so a component registered by a FixedUpdate call joins the same
  // pass.
  for (std::size_t i = 0; i < _engineFixed.size(); ++i) {
    Component* c = _engineFixed[i];
    if (c && c->isActiveAndEnabled()) c->FixedUpdate();
  }
}

void Scene::ProcessDestroyQueue() {
  // Destroying takes the entry (and any queued descendants) off its queue and
  // hooks may queue more, so always work on the front until the queue is empty.
  const auto freeing = Freeing();
  while (!_componentDestroyQueue.empty()) {
    Component* c = _componentDestroyQueue.front();
    DestroyComponentNow(*c);
    if (!_componentDestroyQueue.empty() && _componentDestroyQueue.front() == c)
      _componentDestroyQueue.erase(_componentDestroyQueue.begin());
  }
  while (!_destroyQueue.empty()) {
    GameObject* o = _destroyQueue.front();
    DestroyNow(*o);
    if (!_destroyQueue.empty() && _destroyQueue.front() == o) _destroyQueue.erase(_destroyQueue.begin());
  }
}

void Scene::Forget(Component& c) {
  // Only a component waiting for its Start stands in the start lists, and a
  // scene being torn down runs no more starts.
  if (c._startQueued && !_tearingDown) {
    for (auto& p : _startQueue)
      if (p == &c) p = nullptr;
    for (auto& p : _startBatch)
      if (p == &c) p = nullptr;
  }
  if (c._engineFixedUpdate) EraseValue(_engineFixed, &c);
  EraseValue(_componentDestroyQueue, &c);
}

void Scene::DestroyComponentNow(Component& c) {
  GameObject& go = c.gameObject();
  if (c._onEnableCalled) {
    c._onEnableCalled = false;
    c.OnDisable();
  }
  if (c._awoken) c.OnDestroy();
  Forget(c);
  auto& comps = go._components;
  auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == &c; });
  if (it != comps.end()) comps.erase(it);
  go.transform().Touch();
}

void Scene::DestroyNow(GameObject& object) {
  // Deactivation hooks first, as the object leaves play, then destruction
  // hooks bottom-up, then the memory.
  if (object.activeInHierarchy()) {
    // With the object's own flag off, the refresh runs OnDisable through the subtree while all of
    // it still exists.
    object._activeSelf = false;
    object.RefreshActiveInHierarchy(false);
  }
  object.MarkDestroyRequested();
  FreeSubtree(object);
}

void Scene::FreeSubtree(GameObject& object) {
  const auto freeing = Freeing();
  while (object.ChildCount() > 0) {
    GameObject& child = object.ChildObject(object.ChildCount() - 1);
    child.MarkDestroyRequested();
    FreeSubtree(child);
  }
  for (std::size_t i = object._components.size(); i-- > 0;) {
    Component& c = *object._components[i];
    if (c._awoken && &c != object._transform) c.OnDestroy();
    c.MarkDead();
    Forget(c);
  }
  object.DisposeTied();
  object._activeSelf = false;  // leaving the parent must not wake it again
  object.transform().SetParent(nullptr, false);
  EraseValue(_destroyQueue, &object);
  EraseValue(_constructed, &object);
  object.MarkDead();
  std::size_t at = object._sceneIndex;
  if (at >= _objects.size() || _objects[at].get() != &object) {  // never expected: look for it
    auto it = std::find_if(_objects.begin(), _objects.end(), [&](auto& p) { return p.get() == &object; });
    if (it == _objects.end()) return;
    at = static_cast<std::size_t>(it - _objects.begin());
  }
  _objects[at].reset();
  ++_holes;
}

void Scene::CloseHoles() {
  if (_holes == 0) return;
  std::size_t w = 0;
  for (std::size_t r = 0; r < _objects.size(); ++r) {
    if (!_objects[r]) continue;
    if (w != r) {
      _objects[w] = std::move(_objects[r]);
      _objects[w]->_sceneIndex = w;
    }
    ++w;
  }
  _objects.resize(w);
  _holes = 0;
}

GameObject* Scene::Find(const std::string& name) const {
  for (auto& go : _objects)
    if (go && !go->IsDestroyed() && go->activeInHierarchy() && go->name() == name) return go.get();
  return nullptr;
}

void Scene::BroadcastApplicationFocus(bool focused) {
  for (std::size_t i = 0; i < _objects.size(); ++i) {
    if (!_objects[i]) continue;
    GameObject& go = *_objects[i];
    if (!go.activeInHierarchy()) continue;
    for (std::size_t k = 0; k < go._components.size(); ++k) {
      Component& c = *go._components[k];
      if (c.isActiveAndEnabled()) c.OnApplicationFocus(focused);
    }
  }
}

void Scene::BroadcastApplicationPause(bool paused) {
  for (std::size_t i = 0; i < _objects.size(); ++i) {
    if (!_objects[i]) continue;
    GameObject& go = *_objects[i];
    if (!go.activeInHierarchy()) continue;
    for (std::size_t k = 0; k < go._components.size(); ++k) {
      Component& c = *go._components[k];
      if (c.isActiveAndEnabled()) c.OnApplicationPause(paused);
    }
  }
}

}  // namespace Platform
