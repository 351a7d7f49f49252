/*
 * Plays matches against the skin system through its static calls: a skin is drawn for each spawn,
 * handed back when its dasher is removed, and the pool starts over after the Cleanup signal. Each
 * fixture test builds a list and installs it before the first draw. Random draws are repeated over
 * twenty seeds, so a rule has to hold whatever the order. The last test looks ids up in a list
 * with no system around it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "contracts/Skin.h"
#include "framework/signals/Hub.h"
#include "looks/SkinSystem.h"
#include "looks/SkinsList.h"
#include "platform/core/Random.h"
#include "support/EngineFixture.h"

namespace {

using Skins::SkinSystem;
using Skins::Data::Skin;
using Skins::Data::SkinsList;

std::unique_ptr<SkinsList> MakeList(std::initializer_list<const char*> ids) {
  auto list = std::make_unique<SkinsList>();
  list->SetDefault(std::make_unique<Skin>("default", Platform::Color{0.5f, 0.5f, 0.5f, 1.f}));
  float c = 0.f;
  // The red channel grows before use, so the first id gets 0.1 and the second 0.2, whatever colour
  // the id names.
  for (const char* id : ids) list->Add(std::make_unique<Skin>(id, Platform::Color{c += 0.1f, 0.f, 0.f, 1.f}));
  return list;
}

class SkinSystemTest : public TestSupport::EngineFixture {
 protected:
  void Install(SkinsList& list) {
    auto& go = Make("Skins");
    // Inactive until _skins is set, so that the component goes live with its list in place. The
    // test keeps ownership of the list.
    go.SetActive(false);
    go.AddComponent<SkinSystem>()._skins = &list;
    go.SetActive(true);
  }
};

TEST_F(SkinSystemTest, ThreeSkinsForFiveDashersDifferWhileTheyLast) {
  auto list = MakeList({"red", "green", "blue"});
  Install(*list);
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    Platform::Random::InitState(seed);
    Data::Hub::Cleanup.Fire();  // a new match
    std::set<const Skin*> first;
    for (int i = 0; i < 3; ++i) first.insert(SkinSystem::GetSkin());
    EXPECT_EQ(first.size(), 3u) << "seed " << seed;
    for (int i = 0; i < 2; ++i) {
      const Skin* extra = SkinSystem::GetSkin();
      // Out of fresh skins: any skin of the list, the default never.
      EXPECT_NE(std::find(list->AllSkins().begin(), list->AllSkins().end(), extra), list->AllSkins().end());
    }
  }
}

TEST_F(SkinSystemTest, ARemovedDashersSkinGoesToTheNextSpawn) {
  auto list = MakeList({"red", "green", "blue"});
  Install(*list);
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    Platform::Random::InitState(seed);
    Data::Hub::Cleanup.Fire();
    const Skin* a = SkinSystem::GetSkin();
    SkinSystem::GetSkin();
    SkinSystem::GetSkin();
    // Three draws emptied the pool of three, so the returned skin is the one candidate and the
    // seed cannot matter.
    SkinSystem::OnSkinReleased(a);  // the first dasher was eaten
    EXPECT_EQ(SkinSystem::GetSkin(), a) << "seed " << seed;
    EXPECT_TRUE(SkinSystem::AvailableSkins().empty());
  }
}

TEST_F(SkinSystemTest, CleanupRefillsFromTheWholeListOnTheNextHandOut) {
  auto list = MakeList({"red", "green"});
  Install(*list);
  SkinSystem::GetSkin();
  SkinSystem::GetSkin();
  EXPECT_TRUE(SkinSystem::AvailableSkins().empty());
  Data::Hub::Cleanup.Fire();
  // A repeated skin would collapse in the set, so size 2 shows that both came back.
  std::set<const Skin*> again{SkinSystem::GetSkin(), SkinSystem::GetSkin()};
  EXPECT_EQ(again.size(), 2u);
}

TEST_F(SkinSystemTest, AnEmptyListHandsOutTheDefault) {
  auto list = MakeList({});
  Install(*list);
  EXPECT_EQ(SkinSystem::GetSkin(), list->DefaultSkin());
  EXPECT_EQ(SkinSystem::GetSkin(), list->DefaultSkin());
}

TEST(SkinsListTest, LookupByIdFallsBackToTheDefaultAndALaterDuplicateWins) {
  auto list = MakeList({"red", "green"});
  // Both entries have the id "red"; the returned pointer is what tells them apart.
  const Skin* second = list->Add(std::make_unique<Skin>("red", Platform::Color{1.f, 0.f, 1.f, 1.f}));
  EXPECT_EQ(list->GetSkinById(""), list->DefaultSkin());
  EXPECT_EQ(list->GetSkinById("purple"), list->DefaultSkin());
  EXPECT_EQ(list->GetSkinById("red"), second);
  EXPECT_EQ(list->GetSkinById("green")->Id(), "green");
}

}  // namespace
