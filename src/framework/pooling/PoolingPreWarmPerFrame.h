#pragma once
#include <unordered_map>
#include <vector>

#include "framework/pooling/PoolData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class Routine;
class Template;
}  // namespace Platform

namespace Pooling {

class GenericPooler;

// Fills the pools a few objects per frame in idle time, up to a total count
// (available plus in use) per template. A pass starts only while
// PoolingExt::ShouldPreloadOverTime is true, so it rests during a match.
class PoolingPreWarmPerFrame : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(PoolingPreWarmPerFrame, Platform::Behaviour)
  Platform::Vector3 InitializeAtPos{2000.f, 2000.f, 2000.f};

  // Scene data, set by the template that builds the pre-warmer.
  void SetCookObjects(std::vector<PoolData> entries) { _cookObjects = std::move(entries); }
  void SetObjectsPerFrame(int value) { _objectsPerFrame = value; }
  void SetSkipFirstFrames(int value) { _skipFirstFrames = value; }

  int QuantityToSpawnFor(const Platform::Template* poolTemplate) const;
  // Entries not yet satisfied, in queue order.
  const std::vector<PoolData>& PendingEntries() const { return _objectToPreload; }

 protected:
  void Start() override;

 private:
  Platform::Routine PreloadRoutine();
  // True when the entry's pool already holds its target count; otherwise
  // creates up to _objectsPerFrame more. Throws std::out_of_range for an
  // entry of type None.
  bool TryToPreload(const PoolData& entry);
  static Pooling::GenericPooler* GetPoolerByType(PoolType type);

  int _objectsPerFrame = 10;
  int _skipFirstFrames = 10;
  std::vector<PoolData> _cookObjects;
  std::unordered_map<const Platform::Template*, int> _quantityToSpawn;  // lookup only, never walked
  std::vector<PoolData> _objectToPreload;
};

}  // namespace Pooling
