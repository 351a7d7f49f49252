#pragma once
#include <memory>

#include "platform/core/Object.h"

namespace Platform {

// Non-owning handle that reports when its target has been destroyed. Works
// for interfaces too, as long as the object behind them is a scene Object.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}
  Weak(T* target) { Reset(target); }
  Weak& operator=(T* target) {
    Reset(target);
    return *this;
  }

  void Reset(T* target = nullptr) {
    _target = target;
    _token.reset();
    if (!target) return;
    if (auto* obj = dynamic_cast<Object*>(target)) _token = obj->Token();
  }

  // The target, or null once it was destroyed (at the end of the frame of its Destroy).
  T* Get() const { return _token && _token->alive ? _target : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* _target = nullptr;
  std::shared_ptr<const LifeToken> _token;
};

}  // namespace Platform
