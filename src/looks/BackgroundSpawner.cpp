/*
 * Swaps the arena's background on every GenerateLevel signal: the previous object goes back to its
 * pool, then the current theme's template is pooled at the pivot.
 */
#include "looks/BackgroundSpawner.h"

#include "framework/pooling/PoolingExt.h"
#include "framework/signals/Hub.h"
#include "looks/BackgroundObject.h"
#include "looks/ThemeData.h"
#include "looks/ThemeList.h"
#include "platform/core/Transform.h"
#include "profile/PlayerProfile.h"

namespace Themes::Background {

void BackgroundSpawner::Awake() {
  gameObject().TieSubscription(
      ::Data::Hub::GenerateLevel.Subscribe([this](const ::Data::Levels::LevelData*) { OnGenerateLevel(); }));
}

void BackgroundSpawner::OnGenerateLevel() {
  // Runs before the early returns, so a theme without a background template leaves the arena bare
  // instead of keeping the old decoration.
  if (_background) {
    _background->Decommission();
    _background = nullptr;
  }
  if (!_themeList || !_pivot) return;
  const Data::ThemeData* theme = _themeList->GetById(Profile::PlayerProfile::CurrentThemeId());
  if (!theme || !theme->BackgroundTemplate()) return;
  _background = Pooling::PoolingExt::Pool<BackgroundObject>(theme->BackgroundTemplate(), _pivot->position());
  if (_background) _background->transform().SetParent(_pivot, true);
}

}  // namespace Themes::Background
