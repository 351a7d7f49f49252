#pragma once
#include "platform/core/Behaviour.h"

namespace Platform {
class Transform;
}
namespace Data {
class ThemeList;
}
namespace Data::Levels {
class LevelData;
class LevelList;
}  // namespace Data::Levels

namespace Levels {

class LevelObject;

// Loads the profile's current level (on its first frame, on a lobby
// request and on a restart), tears the previous one down, announces each
// step on the Hub, counts game starts and advances the level after a win.
class LevelSpawner : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(LevelSpawner, Platform::Behaviour)
  Platform::Transform* _root = nullptr;                 // editor
  const Data::Levels::LevelList* _levelList = nullptr;  // editor
  const Data::ThemeList* _themeList = nullptr;          // editor

  LevelObject* CurrentLevelObject() const { return _levelObject; }
  const Data::Levels::LevelData* CurrentLevelData() const { return _levelData; }

  void LoadCurrentLevel();
  void LoadRandomLevel();
  void RestartLevel();
  // Tears the loaded level down (Hub.Cleanup fires); nothing when none is
  // loaded. For shutting the game scene down and for tests.
  void UnloadLevel() { TearDownLevel(); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void LoadLevel(const Data::Levels::LevelData& level);
  void GenerateLevel();
  void TearDownLevel();
  void CountGameStart();
  void AdvanceLevel();

  LevelObject* _levelObject = nullptr;
  const Data::Levels::LevelData* _levelData = nullptr;
};

}  // namespace Levels
