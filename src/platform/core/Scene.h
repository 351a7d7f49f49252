#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace Platform {

class Template;
class Component;

// Owns every GameObject. Destruction is deferred to the end of the frame;
// lifecycle hooks of objects built from a template wait until the whole
// hierarchy is built, so components see their configured fields in Awake.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene the running engine plays (the most recently created one).
  static Scene& Active();
  static bool HasActive();

  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  GameObject& Instantiate(const Template& recipe, Transform* parent = nullptr, bool worldPositionStays = false);
  GameObject& Instantiate(const Template& recipe, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);

  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  // Destroys at once (scene teardown and tools, not play).
  void DestroyImmediate(GameObject& object);

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& go : _objects) {
      if (!go || go->IsDestroyed() || (!includeInactive && !go->activeInHierarchy())) continue;
      if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (auto& go : _objects) {
      if (!go || go->IsDestroyed() || (!includeInactive && !go->activeInHierarchy())) continue;
      go->GetComponents<T>(out);
    }
  }
  GameObject* Find(const std::string& name) const;
  std::size_t ObjectCount() const { return _objects.size() - _holes; }
  // Every object not destroyed, in creation order (replays hash them).
  template <class F>
  void ForEachObject(F&& f) const {
    for (auto& go : _objects)
      if (go && !go->IsDestroyed()) f(*go);
  }
  bool IsConstructing() const { return _constructionDepth > 0; }
  // True while the scene itself is being torn down (its objects go silently).
  bool IsTearingDown() const { return _tearingDown; }

 private:
  // Frame loop slots: only the engine's frame runs them.
  friend class Engine;
  friend class InputJournal;  // a replay gives back the focus and pause notices
  void RunStarts();
  void RunEngineFixedUpdates();
  void ProcessDestroyQueue();
  void BroadcastApplicationFocus(bool focused);
  void BroadcastApplicationPause(bool paused);

  friend class GameObject;
  void QueueStart(Component& c) { _startQueue.push_back(&c); }
  void RegisterComponent(Component& c);
  void Forget(Component& c);
  void BeginConstruction() { ++_constructionDepth; }
  void EndConstruction();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& c);
  void FreeSubtree(GameObject& object);
  void CloseHoles();
  struct FreeingScope {
    Scene& scene;
    ~FreeingScope();
  };
  [[nodiscard]] FreeingScope Freeing();

  // Creation order. A freed object leaves a hole (null) until the outermost
  // destruction ends, so freeing a subtree costs no shift per object.
  std::vector<std::unique_ptr<GameObject>> _objects;
  std::size_t _holes = 0;
  int _freeing = 0;  // FreeSubtree calls in progress
  std::vector<GameObject*> _destroyQueue;
  std::vector<Component*> _componentDestroyQueue;
  std::vector<Component*> _startQueue;
  std::vector<Component*> _startBatch;
  std::vector<Component*> _engineFixed;
  std::vector<GameObject*> _constructed;
  int _constructionDepth = 0;
  bool _tearingDown = false;
  Scene* _previousActive = nullptr;
};

}  // namespace Platform
