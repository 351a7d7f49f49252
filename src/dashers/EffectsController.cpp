/*
 * Takes the win effect from the pool at the transform's position and remembers it by template, so
 * that a repeat call can replace it and Cleanup can decommission whatever is still recorded.
 */
#include "dashers/EffectsController.h"

#include "framework/pooling/PoolingExt.h"
#include "platform/core/Transform.h"
#include "presentation/ParticleEffect.h"

namespace Dashers {

void EffectsController::Awake() {
  if (!_transform) _transform = &transform();
}

void EffectsController::SpawnWinEffect() {
  if (!_winEffectTemplate) return;
  auto slot = _spawnedEffects.begin();
  for (; slot != _spawnedEffects.end(); ++slot)
    if (slot->first == _winEffectTemplate) break;
  // The old effect goes back before a new one is drawn, and its entry is reused below, so repeated
  // wins do not lengthen the list.
  if (slot != _spawnedEffects.end() && slot->second) slot->second->Decommission();
  auto* effect = Pooling::PoolingExt::Pool<Presentation::ParticleEffect>(_winEffectTemplate, _transform->position());
  if (slot != _spawnedEffects.end())
    slot->second = effect;
  else
    _spawnedEffects.emplace_back(_winEffectTemplate, effect);
}

void EffectsController::Cleanup() {
  for (auto& [tmpl, effect] : _spawnedEffects)
    if (effect) effect->Decommission();
  _spawnedEffects.clear();
}

}  // namespace Dashers
