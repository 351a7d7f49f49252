#include "app/LevelPin.h"

#include "framework/signals/Hub.h"
#include "levels/LevelList.h"
#include "levels/LevelSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "profile/PlayerProfile.h"

namespace App {

using Profile::PlayerProfile;

void LevelPin::Awake() {
  // The reward is paid after the win has moved the profile on, and before
  // the next level is asked for.
  gameObject().TieSubscription(Data::Hub::PlayerRewardCalculated.Subscribe([this](int) { Apply(); }));
}

void LevelPin::Apply() {
  PlayerProfile::SetVisualLevelIndex(level - 1);
  const auto* spawner = gameObject().scene().FindObjectOfType<Levels::LevelSpawner>();
  const int count = spawner && spawner->_levelList ? spawner->_levelList->Count() : 0;
  // Past the list the levels come round again.
  PlayerProfile::SetCurrentLevelIndex(count > 0 ? (level - 1) % count : 0);
  PlayerProfile::SetCurrentLevelIsRandom(false);
}

}  // namespace App
