/*
 * Checks how the player's theme moves on with wins, and how ground and background follow it. The
 * shared state is the profile, which holds the current theme id and the levels left: the manager
 * updates both, while the ground setter and the background spawner look the id up in the theme
 * list. Control comes through signals: LevelWin counts down, ThemeChanged reports a new theme and
 * GenerateLevel replaces the background. A test that starts from a stored theme writes the profile
 * before it creates the manager, since an empty profile counts as a first start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/pooling/GenericPooler.h"
#include "framework/pooling/PoolingExt.h"
#include "framework/signals/Hub.h"
#include "levels/LevelData.h"
#include "looks/BackgroundObject.h"
#include "looks/BackgroundSpawner.h"
#include "looks/GroundThemeSetter.h"
#include "looks/ThemeData.h"
#include "looks/ThemeList.h"
#include "looks/ThemeManager.h"
#include "platform/core/Random.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "profile/PlayerProfile.h"
#include "support/EngineFixture.h"

namespace {

using Data::Hub;
using Data::ThemeData;
using Profile::PlayerProfile;

class ThemeFixture : public TestSupport::EngineFixture {
 protected:
  ThemeFixture() {
    sub = Hub::ThemeChanged.Subscribe([this](const std::string& id) { changes.push_back(id); });
  }

  // Creates a theme with a ground material but no skybox. The list owns it, and the returned
  // pointer is for comparing. With isDefault it goes to SetDefault instead of Add, so it stays out
  // of the cycle of listed themes.
  const ThemeData* AddTheme(const std::string& id, const Platform::Template* background = nullptr,
                            bool isDefault = false) {
    auto theme = std::make_unique<ThemeData>(id);
    theme->SetGroundMaterial(Platform::Material::CreateGround());
    theme->SetBackgroundTemplate(background);
    return isDefault ? themes.SetDefault(std::move(theme)) : themes.Add(std::move(theme));
  }

  // List and random flag are set while the object is inactive, because the manager may need the
  // default theme as soon as it comes alive. Set up the profile and the themes before calling
  // this.
  Themes::ThemeManager& Manager(bool random = false) {
    auto& go = Make("Themes");
    go.SetActive(false);
    auto& m = go.AddComponent<Themes::ThemeManager>();
    m._themeList = &themes;
    m._randomChange = random;
    go.SetActive(true);
    return m;
  }

  Data::ThemeList themes;
  std::vector<std::string> changes;
  // Declared last, so it is destroyed first, before the vector its callback writes to.
  Platform::Subscription sub;
};

TEST_F(ThemeFixture, FirstStartStoresTheDefaultThemeAndTheCountdown) {
  AddTheme("start", nullptr, true);
  AddTheme("a");
  Manager();
  // Nothing is stored yet, so coming alive is enough to store the default, not the first listed
  // theme "a", and a full countdown of 2.
  EXPECT_EQ(PlayerProfile::CurrentThemeId(), "start");
  EXPECT_EQ(PlayerProfile::LeftLevelsToChangeTheme(), 2);
  EXPECT_EQ(changes, (std::vector<std::string>{"start"}));
}

TEST_F(ThemeFixture, AThemeLastsTwoWinsThenTheNextInListOrderFollows) {
  AddTheme("start", nullptr, true);
  AddTheme("a");
  AddTheme("b");
  PlayerProfile::SetCurrentThemeId("a");
  PlayerProfile::SetLeftLevelsToChangeTheme(2);
  // Writing the profile may already have announced a theme; from here on only the manager's
  // changes count.
  changes.clear();
  Manager();
  EXPECT_TRUE(changes.empty());  // not a first start
  // The first win takes the countdown from 2 to 1 and keeps the theme; the second uses it up,
  // moves on and sets it back to 2. Four wins therefore lead from a to b and back to a.
  Hub::LevelWin.Fire({});
  EXPECT_EQ(PlayerProfile::LeftLevelsToChangeTheme(), 1);
  EXPECT_TRUE(changes.empty());
  Hub::LevelWin.Fire({});
  EXPECT_EQ(PlayerProfile::CurrentThemeId(), "b");
  EXPECT_EQ(PlayerProfile::LeftLevelsToChangeTheme(), 2);
  Hub::LevelWin.Fire({});
  Hub::LevelWin.Fire({});
  EXPECT_EQ(PlayerProfile::CurrentThemeId(), "a");  // wraps
  EXPECT_EQ(changes, (std::vector<std::string>{"b", "a"}));
}

TEST_F(ThemeFixture, AStoredThemeMissingFromTheListMovesOnToTheFirstTheme) {
  AddTheme("start", nullptr, true);
  AddTheme("a");
  AddTheme("b");
  PlayerProfile::SetCurrentThemeId("retired");
  // With one level left a single win forces the change. "retired" is not in the list, so the step
  // starts over at "a" and not at the default.
  PlayerProfile::SetLeftLevelsToChangeTheme(1);
  Manager();
  Hub::LevelWin.Fire({});
  EXPECT_EQ(PlayerProfile::CurrentThemeId(), "a");
}

TEST_F(ThemeFixture, RandomChangeWithOneThemePicksItAgainAndStillAnnouncesIt) {
  AddTheme("only", nullptr, true);
  // A second object with the same id as the default. It is the only listed theme, so a random pick
  // has no other result.
  themes.Add(std::make_unique<ThemeData>("only"));
  PlayerProfile::SetCurrentThemeId("only");
  PlayerProfile::SetLeftLevelsToChangeTheme(1);
  changes.clear();
  Manager(true);
  Hub::LevelWin.Fire({});
  EXPECT_EQ(changes, (std::vector<std::string>{"only"}));
}

TEST_F(ThemeFixture, TheGroundTakesTheCurrentThemesMaterialWheneverEnabled) {
  const ThemeData* fallback = AddTheme("start", nullptr, true);
  const ThemeData* a = AddTheme("a");
  PlayerProfile::SetCurrentThemeId("a");
  auto& go = Make("Ground");
  go.SetActive(false);
  auto& renderer = go.AddComponent<Platform::MeshRenderer>();
  auto& setter = go.AddComponent<Themes::GroundThemeSetter>();
  setter._themeList = &themes;
  setter._renderer = &renderer;
  go.SetActive(true);
  EXPECT_EQ(renderer.sharedMaterial(), a->GroundMaterial());
  PlayerProfile::SetCurrentThemeId("retired");
  // Switching the object off and on makes the setter read the profile again; the unknown id then
  // leads to the default's material.
  go.SetActive(false);
  go.SetActive(true);
  EXPECT_EQ(renderer.sharedMaterial(), fallback->GroundMaterial());
}

// Adds a pooler, a background template and a spawner with a pivot at y = -1. Themes are added only
// after the spawner is enabled, which works because it keeps a pointer to the list and picks a
// background when GenerateLevel fires.
class BackgroundTest : public ThemeFixture {
 protected:
  BackgroundTest() {
    Make("Pools").AddComponent<Pooling::GenericPooler>();
    hills = &Platform::TemplateLibrary::Register(
        "Test/Hills", [](Platform::GameObject& g) { g.AddComponent<Themes::Background::BackgroundObject>(); });
    auto& pivot = Make("Pivot");
    pivot.transform().SetPosition({0.f, -1.f, 0.f});
    auto& go = Make("Background");
    go.SetActive(false);
    spawner = &go.AddComponent<Themes::Background::BackgroundSpawner>();
    spawner->_themeList = &themes;
    spawner->_pivot = &pivot.transform();
    go.SetActive(true);
  }
  const Platform::Template* hills = nullptr;
  Themes::Background::BackgroundSpawner* spawner = nullptr;
};

TEST_F(BackgroundTest, ALevelGeneratedTwiceReusesThePooledBackground) {
  AddTheme("start", hills, true);
  // No theme id is stored, so the lookup ends at the default and its hills. The level itself may
  // be null here.
  Hub::GenerateLevel.Fire(nullptr);
  auto* first = spawner->Background();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->gameObject().activeInHierarchy());
  EXPECT_EQ(first->transform().parent(), spawner->_pivot);
  EXPECT_TRUE(Platform::VectorEquals(first->transform().position(), {0.f, -1.f, 0.f}));
  // The old background must be back in the pool before the next is taken. Otherwise the pool would
  // have to make a second one and the total would be 2.
  Hub::GenerateLevel.Fire(nullptr);
  EXPECT_EQ(spawner->Background(), first);
  EXPECT_TRUE(first->IsCommissioned());
  EXPECT_EQ(Pooling::PoolingExt::GenericPooler()->GetTotalObjectCount(hills), 1);
}

TEST_F(BackgroundTest, AThemeWithoutBackgroundLeavesNoneAfterThePreviousGoesBack) {
  AddTheme("start", hills, true);
  AddTheme("bare");
  Hub::GenerateLevel.Fire(nullptr);
  auto* first = spawner->Background();
  ASSERT_NE(first, nullptr);
  PlayerProfile::SetCurrentThemeId("bare");
  Hub::GenerateLevel.Fire(nullptr);
  EXPECT_EQ(spawner->Background(), nullptr);
  // The old pointer can still be read, because a pooled object is switched off and not destroyed.
  EXPECT_FALSE(first->IsCommissioned());
  EXPECT_FALSE(first->gameObject().activeSelf());
}

}  // namespace
