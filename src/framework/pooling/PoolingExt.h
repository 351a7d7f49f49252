#pragma once
#include "framework/pooling/AutoPooler.h"
#include "framework/pooling/GenericPooler.h"
#include "framework/pooling/IGenericPoolElement.h"
#include "platform/core/Math.h"

namespace Platform {
class Template;
class Transform;
}  // namespace Platform

namespace Pooling {

class PoolingPreWarmer;

// The entry point the game uses for pooled objects. The scene's generic
// pooler, auto pooler and pre-warmer register themselves here when created.
// Handing out or pre-warming before the one it needs registered is a set-up
// error: it throws std::logic_error naming what is missing.
class PoolingExt {
 public:
  template <class T, class... Args>
  static T* Pool(const Platform::Template* poolTemplate, Args&&... placement) {
    return Require(GenericPooler(), "a generic pooler")
        .template InstantiateFromPool<T>(poolTemplate, std::forward<Args>(placement)...);
  }
  template <class T, class... Args>
  static T* AutoPool(const Platform::Template* poolTemplate, Args&&... placement) {
    return Require<Pooling::GenericPooler>(AutoPooler(), "an auto pooler")
        .template InstantiateFromPool<T>(poolTemplate, std::forward<Args>(placement)...);
  }

  // Back to the pooler the element's UsesAutoPool names.
  static void ReturnToPool(IGenericPoolElement* element);
  // Nothing happens once that pooler is gone (the scene is being torn down).
  static void RemoveFromPool(IGenericPoolElement* element);
  // Generic pooler only; the auto pooler reclaims its own.
  static void ForceDecommissionAll();
  static void SustainPool(const Platform::Template* poolTemplate, int count, const Platform::Vector3& preWarmPosition);
  static void SustainAutoPool(const Platform::Template* poolTemplate, int count,
                              const Platform::Vector3& preWarmPosition);
  static void AddEntryGeneric(const Platform::Template* poolTemplate, int count);
  static void AddEntryAuto(const Platform::Template* poolTemplate, int count);

  static void UseForExtensions(Pooling::GenericPooler* pooler);
  static void UseForExtensions(Pooling::AutoPooler* pooler);
  static void UseForExtensions(PoolingPreWarmer* preWarmer);

  static Pooling::AutoPooler* AutoPooler();
  static Pooling::GenericPooler* GenericPooler();
  static PoolingPreWarmer* PoolPreWarmer();
  static bool ShouldPreloadOverTime();
  static void SetShouldPreloadOverTime(bool value);

  static void Reset();

 private:
  template <class T>
  static T& Require(T* registered, const char* what) {
    if (!registered) ThrowUnregistered(what);
    return *registered;
  }
  [[noreturn]] static void ThrowUnregistered(const char* what);
};

}  // namespace Pooling
