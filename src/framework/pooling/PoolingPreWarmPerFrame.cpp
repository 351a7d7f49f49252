/*
 * Tops up pools from a queue of entries. Start records each template's target count, then its
 * routine copies the entries into the queue and keeps visiting them until the queue is empty.
 * TryToPreload does the work of one visit and tells the routine whether to drop the entry.
 */
#include "framework/pooling/PoolingPreWarmPerFrame.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "framework/pooling/PoolingExt.h"
#include "platform/routines/Awaitables.h"

namespace Pooling {

void PoolingPreWarmPerFrame::Start() {
  // A later entry for the same template overwrites the count: 5 and then 20 gives both entries a
  // target of 20.
  for (const PoolData& entry : _cookObjects) _quantityToSpawn[entry.Template] = entry.NumberOfObjects;
  StartRoutine(PreloadRoutine());
}

int PoolingPreWarmPerFrame::QuantityToSpawnFor(const Platform::Template* poolTemplate) const {
  auto it = _quantityToSpawn.find(poolTemplate);
  return it == _quantityToSpawn.end() ? 0 : it->second;
}

Platform::Routine PoolingPreWarmPerFrame::PreloadRoutine() {
  _objectToPreload.insert(_objectToPreload.end(), _cookObjects.begin(), _cookObjects.end());
  co_await Platform::WaitFrames{_skipFirstFrames};
  while (!_objectToPreload.empty()) {
    // Read only between passes, so a pass already under way still visits its remaining entries
    // after the flag turns false.
    if (!PoolingExt::ShouldPreloadOverTime()) {
      co_await Platform::NextFrame{};
      continue;
    }
    // Last entry first, one entry per frame.
    for (std::size_t i = _objectToPreload.size(); i-- > 0;) {
      // Erasing shifts only the entries after i, which this backward walk has already visited.
      if (TryToPreload(_objectToPreload[i])) _objectToPreload.erase(_objectToPreload.begin() + static_cast<long>(i));
      co_await Platform::NextFrame{};
    }
    co_await Platform::NextFrame{};
  }
}

Pooling::GenericPooler* PoolingPreWarmPerFrame::GetPoolerByType(PoolType type) {
  switch (type) {
    case PoolType::AutoPooler: return PoolingExt::AutoPooler();
    case PoolType::GenericPooler: return PoolingExt::GenericPooler();
    default:
      throw std::out_of_range("PoolingPreWarmPerFrame:: Pool type out of range: " +
                              std::to_string(static_cast<int>(type)));
  }
}

bool PoolingPreWarmPerFrame::TryToPreload(const PoolData& entry) {
  Pooling::GenericPooler* pooler = GetPoolerByType(entry.PoolType);
  const int total = pooler->GetTotalObjectCount(entry.Template);
  const int quantity = QuantityToSpawnFor(entry.Template);
  if (total >= quantity) return true;
  // With a target of 25, 10 per frame and an empty pool, successive visits ask for 10, 10 and 5;
  // once the total is 25, the next visit returns true.
  const int n = std::max(0, std::min(quantity - total, _objectsPerFrame));
  pooler->InitializeObjects(entry.Template, n, InitializeAtPos, entry.PoolType == PoolType::AutoPooler);
  return false;
}

}  // namespace Pooling
