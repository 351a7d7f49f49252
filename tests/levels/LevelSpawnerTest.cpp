/*
 * Checks how the level spawner loads levels and which signals it sends while doing so. The spawner
 * loads on its first frame and later on request from the hub, choosing the level by the index kept
 * in the player profile. Wins move that index, restarts reload the level and count as a game
 * start, and the current theme decides the sky. The fixture records the signals in the order they
 * arrive, and the tests compare that record with the expected sequence.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/pooling/GenericPool.h"
#include "framework/pooling/GenericPooler.h"
#include "framework/pooling/PoolingExt.h"
#include "framework/signals/Hub.h"
#include "levels/LevelData.h"
#include "levels/LevelElement.h"
#include "levels/LevelList.h"
#include "levels/LevelObject.h"
#include "levels/LevelSpawner.h"
#include "looks/ThemeData.h"
#include "looks/ThemeList.h"
#include "platform/core/Random.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/log/LogCapture.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "profile/PlayerProfile.h"
#include "support/EngineFixture.h"

namespace {

using Data::Hub;
using Data::Levels::LevelData;
using Data::Levels::LevelList;
using Levels::LevelSpawner;
using Profile::PlayerProfile;

// Holds the pools, the themes and a recorder of hub signals. The subscriptions are declared last
// and so are destroyed first, before the vectors their handlers write to.
class LevelSpawnerTest : public TestSupport::EngineFixture {
 protected:
  LevelSpawnerTest() {
    Make("Pools").AddComponent<Pooling::GenericPooler>();
    element = &Platform::TemplateLibrary::Register(
        "Test/Element", [](Platform::GameObject& g) { g.AddComponent<Levels::LevelElement>(); });
    for (const char* id : {"fallback", "a", "b"}) {
      auto theme = std::make_unique<Data::ThemeData>(id);
      theme->SetSkybox(Platform::Material::CreateSky());
      // The default theme is kept apart from the listed ones, so Themes() holds "a" at 0 and "b"
      // at 1. Its sky is remembered here for the unknown theme case.
      if (std::string(id) == "fallback")
        fallbackSky = themes.SetDefault(std::move(theme))->Skybox();
      else
        themes.Add(std::move(theme));
    }
    // Recording begins before a spawner exists, so the signals of the very first load are caught
    // too.
    Record();
  }

  // Gives each level two records that share one element template. A loaded level therefore has two
  // elements in use, and levels can reuse each other's pooled objects.
  void AddLevels(LevelList& list, int count) {
    for (int i = 0; i < count; ++i) {
      auto level = std::make_unique<LevelData>();
      level->SetId("lvl" + std::to_string(i));
      auto records = std::make_shared<const Levels::LevelObject::Records>(
          Levels::LevelObject::Records{{{float(i), 0.f, 0.f}, Platform::Identity(), Platform::Vector3(1.f), element},
                                       {{0.f, 0.f, float(i)}, Platform::Identity(), Platform::Vector3(1.f), element}});
      level->SetLevelTemplate(&Levels::LevelObject::RegisterLevelTemplate("Level/lvl" + std::to_string(i), records));
      list.Add(std::move(level));
    }
  }

  // The spawner is wired while its object is inactive, so it does not wake without its root and
  // lists. It keeps the address of the list, so the list must stay alive while frames run or
  // signals are fired.
  LevelSpawner& Spawner(const LevelList& list) {
    auto& root = Make("Levels");
    auto& go = Make("LevelSpawner");
    go.SetActive(false);
    auto& spawner = go.AddComponent<LevelSpawner>();
    spawner._root = &root.transform();
    spawner._levelList = &list;
    spawner._themeList = &themes;
    go.SetActive(true);
    return spawner;
  }

  void Record() {
    // Builds a handler that only notes its signal's name. The name is captured as a pointer, which
    // holds because the callers pass string literals. The two signals whose arguments matter get
    // handlers of their own.
    auto add = [this](const char* name) { return [this, name] { events.push_back(name); }; };
    subs.push_back(Hub::Cleanup.Subscribe(add("Cleanup")));
    subs.push_back(Hub::BeforeLevelGeneration.Subscribe(add("BeforeLevelGeneration")));
    subs.push_back(Hub::LevelGenerationCompleted.Subscribe([this](int number, Levels::LevelObject* level) {
      events.push_back("LevelGenerationCompleted");
      levelNumbers.push_back(number);
      EXPECT_NE(level, nullptr);
    }));
    subs.push_back(Hub::GenerateLevel.Subscribe([this](const LevelData* level) {
      events.push_back("GenerateLevel");
      generated.push_back(level);
    }));
    subs.push_back(Hub::PostLevelGen.Subscribe(add("PostLevelGen")));
    subs.push_back(Hub::GameStarted.Subscribe(add("GameStarted")));
    subs.push_back(Hub::TrackLevelStart.Subscribe(add("TrackLevelStart")));
  }

  int InUse() const {
    auto* pool = Pooling::PoolingExt::GenericPooler()->FindPool(element);
    return pool ? pool->InUseElementsCount() : 0;
  }

  const Platform::Template* element = nullptr;
  Data::ThemeList themes;
  std::shared_ptr<Platform::Material> fallbackSky;
  std::vector<std::string> events;
  std::vector<int> levelNumbers;
  std::vector<const LevelData*> generated;
  std::vector<Platform::Subscription> subs;
};

// The order of signals within one load. Cleanup is left out because the first load has nothing to
// clear; tests of later loads put it in front.
const std::vector<std::string> kLoad = {"BeforeLevelGeneration", "LevelGenerationCompleted", "GenerateLevel",
                                        "PostLevelGen"};

TEST_F(LevelSpawnerTest, TheFirstLoadSkipsCleanupAndEveryLaterLoadStartsWithIt) {
  LevelList list;
  AddLevels(list, 2);
  auto& spawner = Spawner(list);
  EXPECT_TRUE(events.empty());  // loads on its first frame
  Frames(1);
  EXPECT_EQ(events, kLoad);
  ASSERT_EQ(generated.size(), 1u);
  EXPECT_EQ(generated[0], &list.Get(0));
  auto* firstLevel = spawner.CurrentLevelObject();
  ASSERT_NE(firstLevel, nullptr);
  EXPECT_EQ(InUse(), 2);

  events.clear();
  PlayerProfile::SetCurrentLevelIndex(1);
  Hub::LoadCurrentLevel.Fire();
  std::vector<std::string> again = {"Cleanup"};
  again.insert(again.end(), kLoad.begin(), kLoad.end());
  EXPECT_EQ(events, again);
  EXPECT_EQ(generated.back(), &list.Get(1));
  // The new level object is compared with the old one while both pointers are at hand, which shows
  // that a load replaces the level object even though its elements are reused.
  EXPECT_NE(spawner.CurrentLevelObject(), firstLevel);
  EXPECT_EQ(InUse(), 2);  // the old elements went back and were handed out again
  Frames(1);
  // The total stays at two, so the first level's elements were returned before the second level
  // asked for its own. In the other order the pool would have grown to four.
  EXPECT_EQ(Pooling::PoolingExt::GenericPooler()->GetTotalObjectCount(element), 2);
  EXPECT_EQ(scene().FindObjectOfType<Levels::LevelObject>(), spawner.CurrentLevelObject());
}

TEST_F(LevelSpawnerTest, WinsAdvanceThroughTheListThenDrawAtRandom) {
  LevelList list;
  AddLevels(list, 3);
  Spawner(list);
  Frames(1);
  PlayerProfile::SetCurrentLevelIndex(1);
  // With three levels, a win at index 1 still has a next level and moves to 2. A win at 2, the
  // last index, has none, so the next level is drawn at random.
  Hub::LevelWin.Fire({});
  EXPECT_EQ(PlayerProfile::CurrentLevelIndex(), 2);
  EXPECT_FALSE(PlayerProfile::CurrentLevelIsRandom());
  std::set<int> drawn;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    Platform::Random::InitState(seed);
    // The index goes back to the end before each win, since the previous draw may have landed on 0
    // or 1, from where a win would simply step forward.
    PlayerProfile::SetCurrentLevelIndex(2);
    Hub::LevelWin.Fire({});
    EXPECT_TRUE(PlayerProfile::CurrentLevelIsRandom());
    drawn.insert(PlayerProfile::CurrentLevelIndex());
  }
  EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));  // the current one may come again
  // The win only moves the index; the level loads when the lobby asks.
  EXPECT_EQ(generated.size(), 1u);
}

TEST_F(LevelSpawnerTest, AOneLevelListKeepsIndexZeroAndIsNeverRandom) {
  LevelList list;
  AddLevels(list, 1);
  Spawner(list);
  Frames(1);
  // The win is repeated because a list of one has index 0 as both first and last. The random draw
  // that ends longer lists must not set the random flag here.
  for (int i = 0; i < 5; ++i) {
    Hub::LevelWin.Fire({});
    EXPECT_EQ(PlayerProfile::CurrentLevelIndex(), 0);
    EXPECT_FALSE(PlayerProfile::CurrentLevelIsRandom());
  }
}

TEST_F(LevelSpawnerTest, ARestartReloadsAndCountsAsAGameStart) {
  LevelList list;
  AddLevels(list, 2);
  Spawner(list);
  Frames(1);
  // This start is fired by the test, so the session and passage counts of 1 below come from the
  // spawner's side listening to the signal, not from the load.
  Hub::GameStarted.Fire();  // from the lobby
  EXPECT_EQ(PlayerProfile::TotalSessionsPlayed(), 1);
  ASSERT_EQ(PlayerProfile::LevelTrackDatas().size(), 1u);
  EXPECT_EQ(PlayerProfile::LevelTrackDatas()[0].LevelId, "lvl0");
  EXPECT_EQ(PlayerProfile::LevelTrackDatas()[0].PassageCount, 1);

  events.clear();
  // A restart sends GameStarted itself once the load is done. That one signal raises the session
  // count from 1 to 2 and the passage count of lvl0 from 1 to 2.
  Hub::RestartLevel.Fire();
  std::vector<std::string> expected = {"Cleanup"};
  expected.insert(expected.end(), kLoad.begin(), kLoad.end());
  expected.push_back("GameStarted");
  expected.push_back("TrackLevelStart");
  EXPECT_EQ(events, expected);
  EXPECT_EQ(PlayerProfile::TotalSessionsPlayed(), 2);
  EXPECT_EQ(PlayerProfile::LevelTrackDatas()[0].PassageCount, 2);
  EXPECT_EQ(generated.back(), &list.Get(0));

  // Passages are counted per level id: moving to lvl1 opens a second entry at 1 and does not add
  // to the entry of lvl0.
  PlayerProfile::SetCurrentLevelIndex(1);
  Hub::RestartLevel.Fire();
  ASSERT_EQ(PlayerProfile::LevelTrackDatas().size(), 2u);
  EXPECT_EQ(PlayerProfile::LevelTrackDatas()[1].LevelId, "lvl1");
  EXPECT_EQ(PlayerProfile::LevelTrackDatas()[1].PassageCount, 1);
}

TEST_F(LevelSpawnerTest, TheAnnouncedLevelNumberFollowsTheWinsNotTheIndex) {
  LevelList list;
  AddLevels(list, 2);
  PlayerProfile::SetVisualLevelIndex(11);
  PlayerProfile::SetCurrentLevelIndex(1);
  Spawner(list);
  Frames(1);
  Hub::LoadRandomLevel.Fire();
  PlayerProfile::SetVisualLevelIndex(12);
  Hub::LoadCurrentLevel.Fire();
  // The announced number is the visual index plus one: 11 gives 12 for the first load and for the
  // random one, and 12 gives 13. The level index stays at 1 throughout and plays no part in it.
  EXPECT_EQ(levelNumbers, (std::vector<int>{12, 12, 13}));
  EXPECT_EQ(PlayerProfile::CurrentLevelIndex(), 1);  // the random load left the index alone
}

TEST_F(LevelSpawnerTest, AStoredIndexOutsideTheListLoadsTheFirstLevelAndStoresIt) {
  LevelList list;
  AddLevels(list, 2);
  PlayerProfile::SetCurrentLevelIndex(9);
  Spawner(list).gameObject().SetName("Spawner");
  // The capture has to start before the frame that loads, as the warning is written during that
  // load.
  Platform::LogCapture log;
  Frames(1);
  EXPECT_EQ(generated.at(0), &list.Get(0));
  EXPECT_EQ(PlayerProfile::CurrentLevelIndex(), 0);
  EXPECT_TRUE(log.Contains("LevelSpawner:: (Spawner) Stored level index 9 is outside the list of 2 levels"));
}

TEST_F(LevelSpawnerTest, AnEmptyListIsAClearErrorAndNothingLoads) {
  LevelList list;
  Spawner(list);
  Platform::LogCapture log;
  // Two frames run but one error is expected, so the failed load is not tried again on each frame.
  Frames(2);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(log.Count(Platform::LogLevel::Error, "The level list is empty"), 1);
  Hub::LevelWin.Fire({});  // nothing to advance through, and no crash
  Hub::RestartLevel.Fire();
}

TEST_F(LevelSpawnerTest, TheSkyIsTheCurrentThemesAndAnUnknownThemeGivesTheDefault) {
  LevelList list;
  AddLevels(list, 1);
  PlayerProfile::SetCurrentThemeId("b");
  Spawner(list);
  Frames(1);
  EXPECT_EQ(Platform::RenderSettings::skybox(), themes.Themes()[1]->Skybox());
  // No theme has this id. The level is loaded again before the sky is read, because the load is
  // where the spawner sets it.
  PlayerProfile::SetCurrentThemeId("retired");
  Hub::LoadCurrentLevel.Fire();
  EXPECT_EQ(Platform::RenderSettings::skybox(), fallbackSky);
}

}  // namespace
