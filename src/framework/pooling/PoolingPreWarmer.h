#pragma once
#include <unordered_map>
#include <vector>

#include "framework/pooling/PoolData.h"
#include "platform/core/Math.h"
#include "utility/Singleton.h"

namespace Platform {
class Template;
}

namespace Pooling {

// Fills the pools all at once when the scene starts: each entry's pool ends
// with exactly that many available elements, parked inactive far away.
class PoolingPreWarmer : public Utility::Singleton<PoolingPreWarmer> {
 public:
  DASHERS_COMPONENT(PoolingPreWarmer, Utility::Singleton<PoolingPreWarmer>)
  Platform::Vector3 InitializeAtPos{2000.f, 2000.f, 2000.f};

  // Pre-warms the entry at once and remembers it for its template.
  void AddPrewarmEntry(const PoolData& data);

  // Scene data, set by the template that builds the pre-warmer.
  void SetCookObjects(std::vector<PoolData> entries) { _cookObjects = std::move(entries); }
  const std::vector<PoolData>& CookObjects() const { return _cookObjects; }
  // The first entry seen for the template, or null.
  const PoolData* LookupEntry(const Platform::Template* poolTemplate) const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Prewarm(const PoolData& data);

  std::vector<PoolData> _cookObjects;
  std::unordered_map<const Platform::Template*, PoolData> _lookup;  // lookup only, never walked
};

}  // namespace Pooling
