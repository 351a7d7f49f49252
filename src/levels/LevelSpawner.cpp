/*
 * Moves the game between levels. Hub signals, and Start for the first level, lead to a load that
 * tears the old level down, instantiates the new template under _root and lets its LevelObject
 * build the elements. A win only changes the index stored in the profile; the new level appears
 * when a later request loads by that index.
 */
#include "levels/LevelSpawner.h"

#include "framework/signals/Hub.h"
#include "levels/LevelData.h"
#include "levels/LevelList.h"
#include "levels/LevelObject.h"
#include "looks/ThemeData.h"
#include "looks/ThemeList.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSettings.h"
#include "profile/PlayerProfile.h"
#include "utility/SceneExt.h"

namespace Levels {

using Profile::PlayerProfile;

void LevelSpawner::Awake() {
  auto& go = gameObject();
  go.TieSubscription(::Data::Hub::LoadCurrentLevel.Subscribe([this] { LoadCurrentLevel(); }));
  go.TieSubscription(::Data::Hub::RestartLevel.Subscribe([this] { RestartLevel(); }));
  go.TieSubscription(::Data::Hub::LoadRandomLevel.Subscribe([this] { LoadRandomLevel(); }));
  go.TieSubscription(::Data::Hub::GameStarted.Subscribe([this] { CountGameStart(); }));
  go.TieSubscription(::Data::Hub::LevelWin.Subscribe([this](const auto&) { AdvanceLevel(); }));
}

void LevelSpawner::Start() { LoadCurrentLevel(); }

void LevelSpawner::LoadCurrentLevel() {
  if (!_levelList || _levelList->Count() == 0) {
    Platform::Log::Error(Utility::SceneExt::ComponentName(*this) +
                         "The level list is empty: no level can be loaded. Check assets/level_list.json");
    return;
  }
  int index = PlayerProfile::CurrentLevelIndex();
  if (index < 0 || index >= _levelList->Count()) {
    // A shortened list or a damaged profile: start over rather than fail.
    Platform::Log::Warning(Utility::SceneExt::ComponentName(*this) + "Stored level index " + std::to_string(index) +
                           " is outside the list of " + std::to_string(_levelList->Count()) +
                           " levels; loading level 0");
    index = 0;
    // Written back so that AdvanceLevel counts on from the level really loaded: a stored 12 in a
    // list of 5 becomes 0, and the next win leads to 1.
    PlayerProfile::SetCurrentLevelIndex(0);
  }
  LoadLevel(_levelList->Get(index));
}

void LevelSpawner::LoadRandomLevel() {
  if (!_levelList || _levelList->Count() == 0) return;
  LoadLevel(_levelList->GetRandom());
}

// GameStarted also reaches CountGameStart, so a restart counts as a session. It fires after the
// load, so the passage goes to the level just loaded.
void LevelSpawner::RestartLevel() {
  LoadCurrentLevel();
  ::Data::Hub::GameStarted.Fire();
}

// One load fires Cleanup (if a level was up), BeforeLevelGeneration, LevelGenerationCompleted,
// GenerateLevel and PostLevelGen, in that order.
void LevelSpawner::LoadLevel(const Data::Levels::LevelData& level) {
  TearDownLevel();
  ::Data::Hub::BeforeLevelGeneration.Fire();
  // Points into the level list, which must outlive it. GenerateLevel reads it, so it is set first.
  _levelData = &level;
  GenerateLevel();
  ::Data::Hub::GenerateLevel.Fire(_levelData);
  ::Data::Hub::PostLevelGen.Fire();
}

void LevelSpawner::GenerateLevel() {
  // Without a usable template the skybox is still handled and LevelGenerationCompleted still
  // fires, with a null level object that listeners must accept.
  if (!_levelData->LevelTemplate()) {
    Platform::Log::Error(Utility::SceneExt::ComponentName(*this) + "Level " + _levelData->LevelId() +
                         " has no template");
  } else {
    auto& root = gameObject().scene().Instantiate(*_levelData->LevelTemplate(), _root);
    _levelObject = root.GetComponent<LevelObject>();
    if (!_levelObject) {
      Platform::Log::Error(Utility::SceneExt::ComponentName(*this) + "The template of level " + _levelData->LevelId() +
                           " carries no LevelObject");
      // TearDownLevel reaches a root only through _levelObject, so this one would otherwise stay
      // in the scene.
      Platform::Scene::Destroy(&root);
    } else {
      _levelObject->AttachTo(_root);
      _levelObject->transform().SetLocalScale(Platform::Vector3(1.f));
      _levelObject->ConstructLevel();
    }
  }
  // With no theme list, or no theme for the stored id, the skybox stays as it was.
  if (_themeList)
    if (const ::Data::ThemeData* theme = _themeList->GetById(PlayerProfile::CurrentThemeId()))
      Platform::RenderSettings::SetSkybox(theme->Skybox());
  ::Data::Hub::LevelGenerationCompleted.Fire(PlayerProfile::VisualLevelIndex() + 1, _levelObject);
}

void LevelSpawner::TearDownLevel() {
  if (!_levelObject) return;
  // The elements are children of the root, so they go back to their pools before it is destroyed.
  _levelObject->DecommissionLevel();
  Platform::Scene::Destroy(&_levelObject->gameObject());
  ::Data::Hub::Cleanup.Fire();
  _levelObject = nullptr;
}

void LevelSpawner::CountGameStart() {
  PlayerProfile::SetTotalSessionsPlayed(PlayerProfile::TotalSessionsPlayed() + 1);
  if (_levelData) {
    auto& tracks = PlayerProfile::LevelTrackDatas();
    bool found = false;
    for (auto& track : tracks) {
      // An entry without an id matches no level. A level's first start adds an entry with count 1;
      // its third start raises 2 to 3.
      if (track.LevelId && *track.LevelId == _levelData->LevelId()) {
        ++track.PassageCount;
        found = true;
        break;
      }
    }
    if (!found) tracks.push_back({_levelData->LevelId(), 1});
  }
  ::Data::Hub::TrackLevelStart.Fire();
}

void LevelSpawner::AdvanceLevel() {
  if (!_levelList || _levelList->Count() == 0) return;
  const int i = PlayerProfile::CurrentLevelIndex();
  const int n = _levelList->Count();
  // With five levels, a win at index 2 stores 3. A win at index 4, or at a stored index past the
  // end, draws from the whole list, so the same level can come up again.
  if (i < n - 1) {
    PlayerProfile::SetCurrentLevelIsRandom(false);
    PlayerProfile::SetCurrentLevelIndex(i + 1);
  } else {
    const int j = Platform::Random::Range(0, n);
    // A list of one level can only give index 0, so that draw is not marked as random.
    PlayerProfile::SetCurrentLevelIsRandom(n != 1);
    PlayerProfile::SetCurrentLevelIndex(j);
  }
}

}  // namespace Levels
