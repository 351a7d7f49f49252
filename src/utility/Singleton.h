#pragma once
#include <mutex>

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/core/Weak.h"

namespace Utility {

// Base of single-instance components: the instance is found in the scene on
// first use and cached until it is destroyed.
template <class T>
class Singleton : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(Singleton, Platform::Behaviour)
  static T* Instance() {
    std::lock_guard<std::mutex> guard(_lock);
    if (!_instance && Platform::Scene::HasActive()) _instance = Platform::Scene::Active().FindObjectOfType<T>();
    return _instance.Get();
  }
  static T* InstanceNoVerbose() { return Instance(); }
  static bool ObjectExists() { return static_cast<bool>(_instance); }

 private:
  static inline Platform::Weak<T> _instance;
  static inline std::mutex _lock;
};

}  // namespace Utility
