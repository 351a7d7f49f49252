/*
 * Pre-warms a list of entries through PoolingExt and keeps a record per template. Awake registers
 * this object and builds the lookup; Start then fills the pools, and PoolingExt throws if a pooler
 * it needs has not registered by then. AddPrewarmEntry handles a single entry at run time.
 */
#include "framework/pooling/PoolingPreWarmer.h"

#include "framework/pooling/PoolingExt.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"

namespace Pooling {

void PoolingPreWarmer::Awake() {
  PoolingExt::UseForExtensions(this);
  for (const PoolData& entry : _cookObjects) {
    if (_lookup.count(entry.Template)) {
      Platform::Log::Warning("PoolerPreWarmer:: Duplicate of prefab " +
                             (entry.Template ? entry.Template->name() : std::string("(none)")) +
                             ". Only first one will be used");
      continue;
    }
    _lookup.emplace(entry.Template, entry);
  }
}

void PoolingPreWarmer::Start() {
  for (std::size_t i = 0; i < _cookObjects.size(); ++i) Prewarm(_cookObjects[i]);
}

void PoolingPreWarmer::Prewarm(const PoolData& data) {
  switch (data.PoolType) {
    case PoolType::AutoPooler: PoolingExt::SustainAutoPool(data.Template, data.NumberOfObjects, InitializeAtPos); break;
    case PoolType::GenericPooler: PoolingExt::SustainPool(data.Template, data.NumberOfObjects, InitializeAtPos); break;
    case PoolType::None: break;
  }
}

void PoolingPreWarmer::AddPrewarmEntry(const PoolData& data) {
  // Runs first, so if PoolingExt throws, neither the lookup nor the list has changed.
  Prewarm(data);
  auto it = _lookup.find(data.Template);
  if (it == _lookup.end()) {
    // A new template goes into the lookup only, so CookObjects does not list it.
    _lookup.emplace(data.Template, data);
    return;
  }
  for (PoolData& entry : _cookObjects)
    if (entry.Template == data.Template) {
      entry = data;
      break;
    }
  it->second = data;
}

// The pointer leads into the map: later insertions leave it valid, but AddPrewarmEntry for the
// same template overwrites what it points to.
const PoolData* PoolingPreWarmer::LookupEntry(const Platform::Template* poolTemplate) const {
  auto it = _lookup.find(poolTemplate);
  return it == _lookup.end() ? nullptr : &it->second;
}

}  // namespace Pooling
