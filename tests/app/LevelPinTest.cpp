#include <gtest/gtest.h>

#include "app/LevelPin.h"
#include "framework/signals/Hub.h"
#include "levels/LevelData.h"
#include "levels/LevelList.h"
#include "levels/LevelSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "profile/PlayerProfile.h"
#include "support/MatchRun.h"

namespace {

using Profile::PlayerProfile;

// The pin points the profile at its level before the first load, and again
// after each win has moved it on (the reward is paid in between); past the
// end of the list the levels come round again, as the level number grows.
TEST(LevelPinTest, TheProfileStaysOnThePinnedLevelAndItsLevelFileComesRoundPastTheList) {
  TestSupport::MatchRun run(DASHERS_BINARY_DIR "/artifacts/level-pin", 5, 0, false);
  auto* spawner = run.engine().scene().FindObjectOfType<Levels::LevelSpawner>();
  ASSERT_NE(spawner, nullptr);
  ASSERT_NE(spawner->_levelList, nullptr);
  const int count = spawner->_levelList->Count();
  ASSERT_GT(count, 2);
  auto& pin = run.engine().scene().CreateGameObject("Pin").AddComponent<App::LevelPin>();
  struct Case {
    int level;
    int index;  // in the level list
  } cases[] = {{3, 2}, {count, count - 1}, {count + 2, 1}, {1, 0}};
  for (const Case& c : cases) {
    pin.level = c.level;
    PlayerProfile::SetCurrentLevelIsRandom(true);
    pin.Apply();
    EXPECT_EQ(PlayerProfile::VisualLevelIndex(), c.level - 1);
    EXPECT_EQ(PlayerProfile::CurrentLevelIndex(), c.index) << "level " << c.level;
    EXPECT_FALSE(PlayerProfile::CurrentLevelIsRandom());
    // A win moves the profile on; the pin takes it back when the reward is paid.
    PlayerProfile::SetVisualLevelIndex(c.level);
    PlayerProfile::SetCurrentLevelIndex((c.index + 1) % count);
    PlayerProfile::SetCurrentLevelIsRandom(true);
    Data::Hub::PlayerRewardCalculated.Fire(10);
    EXPECT_EQ(PlayerProfile::VisualLevelIndex(), c.level - 1) << "level " << c.level;
    EXPECT_EQ(PlayerProfile::CurrentLevelIndex(), c.index) << "level " << c.level;
    EXPECT_FALSE(PlayerProfile::CurrentLevelIsRandom());
  }
  // The match that loads plays the pinned level's file.
  pin.level = count + 2;
  pin.Apply();
  run.Frames(2);
  ASSERT_NE(spawner->CurrentLevelData(), nullptr);
  EXPECT_EQ(spawner->CurrentLevelData()->LevelId(), "level_02");
}

}  // namespace
