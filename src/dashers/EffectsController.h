#pragma once
#include <utility>
#include <vector>

#include "platform/core/Component.h"

namespace Platform {
class Template;
}
namespace Presentation {
class ParticleEffect;
}

namespace Dashers {

// Shows a dasher's victory effect, one per effect template at a time.
class EffectsController : public Platform::Component {
 public:
  DASHERS_COMPONENT(EffectsController, Platform::Component)
  const Platform::Template* _winEffectTemplate = nullptr;
  Platform::Transform* _transform = nullptr;

  void SpawnWinEffect();
  void Cleanup();
  std::size_t SpawnedCount() const { return _spawnedEffects.size(); }

 protected:
  void Awake() override;

 private:
  // Effect template to the effect shown for it, in order of first use.
  std::vector<std::pair<const Platform::Template*, Presentation::ParticleEffect*>> _spawnedEffects;
};

}  // namespace Dashers
