#pragma once
#include <array>
#include <vector>

#include "framework/signals/Hub.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Bounds.h"
#include "platform/core/GameObject.h"
#include "platform/core/OrderedPtrSet.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"

namespace Platform {
class Collider;
}

namespace Spawners {

// Spawns entities of one kind only when asked, at a free random point of the
// spawn areas the current level announced. A point is free when nothing on
// the test layers lies within the overlap distance (and whatever the subclass
// adds); after `_maxSpawnAttempts` rejected points there is none. Everything
// spawned during a level is decommissioned on Hub.Cleanup.
template <class T>
class InstantSpawnerBase : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(InstantSpawnerBase, Platform::Behaviour)
  float _overlapPreventionDistance = 1.f;
  int _maxSpawnAttempts = 3;
  std::vector<Platform::Bounds> Bounds;
  Platform::OrderedPtrSet<T> SpawnedEntities;
  const ::Data::Levels::LevelData* LevelData = nullptr;

  virtual int TestMask() const = 0;

  // False, and `point` the zero vector, when every attempt was rejected (or
  // no area was announced). Points lie on the ground (height 0).
  [[nodiscard]] bool FindSpawnPoint(Platform::Vector3& point) {
    point = Platform::Vector3(0.f);
    if (Bounds.empty()) return false;
    // Whatever was placed since the last physics step must be seen.
    Platform::Physics::SyncTransforms();
    for (int attempt = 0; attempt < _maxSpawnAttempts; ++attempt) {
      const Platform::Bounds& box =
          Bounds[static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(Bounds.size())))];
      const Platform::Vector3 lo = box.min(), hi = box.max();
      // One draw after the other: the order a call's arguments are worked out in is the compiler's
      // (GCC goes right to left, the browser's clang left to right).
      const float x = Platform::Random::Range(lo.x, hi.x);
      const float z = Platform::Random::Range(lo.z, hi.z);
      const Platform::Vector3 candidate(x, 0.f, z);
      if (CullSpawnPoint(candidate)) continue;
      point = candidate;
      return true;
    }
    return false;
  }

 protected:
  virtual void OnCreated() {}
  virtual void OnFirstFrame() { SetupMask(); }
  virtual void SetupMask() = 0;
  virtual void PerformBoundsSubscription() = 0;
  virtual void OnLevelGeneration(const ::Data::Levels::LevelData* level) { LevelData = level; }
  virtual void OnPostLevelGeneration() {}
  virtual void DoSpawningLogic() {}
  virtual void Cleanup() {
    // Entities removed during the level skip this through their own guard.
    const auto& items = SpawnedEntities.items();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (T* e = items[i]) e->Decommission();
    SpawnedEntities.Clear();
    Bounds.clear();
  }
  // True when the point is taken.
  virtual bool CullSpawnPoint(const Platform::Vector3& point) {
    return Platform::Physics::OverlapSphereNonAlloc(point, _overlapPreventionDistance, _testBuffer, TestMask()) > 0;
  }

  void Awake() override {
    auto& go = gameObject();
    go.TieSubscription(::Data::Hub::GenerateLevel.Subscribe(
        [this](const ::Data::Levels::LevelData* level) { OnLevelGeneration(level); }));
    go.TieSubscription(::Data::Hub::PostLevelGen.Subscribe([this] { OnPostLevelGeneration(); }));
    go.TieSubscription(::Data::Hub::Cleanup.Subscribe([this] { Cleanup(); }));
    PerformBoundsSubscription();
    OnCreated();
  }
  void Start() override { OnFirstFrame(); }

 private:
  std::array<Platform::Collider*, 1> _testBuffer{};
};

}  // namespace Spawners
