#pragma once
#include <memory>

namespace Platform {

// Shared flag that outlives an object, so weak handles can tell it is gone.
struct LifeToken {
  bool alive = true;
};

// Base of everything that lives in a scene (objects and their components).
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceID() const { return _instanceId; }
  // True once destruction has been requested; the memory stays valid until
  // the end of the frame.
  bool IsDestroyed() const { return _destroyRequested; }
  const std::shared_ptr<LifeToken>& Token();

 protected:
  void MarkDestroyRequested() { _destroyRequested = true; }
  void MarkDead();
  friend class Scene;
  friend class GameObject;

 private:
  std::shared_ptr<LifeToken> _token;
  int _instanceId;
  bool _destroyRequested = false;
};

}  // namespace Platform
