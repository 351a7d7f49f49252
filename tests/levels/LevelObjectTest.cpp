/*
 * Drives level objects through their life: records become pooled elements placed under the level,
 * and a teardown hands those elements back for the next build. The pooler has to exist before a
 * level is constructed, because construction draws its elements from it. Elements can also join a
 * level through a hub signal, and they then share its teardown. The level centre publishes its
 * place and size as static values that outlive the level object and are reset by a new engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/pooling/GenericPool.h"
#include "framework/pooling/GenericPooler.h"
#include "framework/pooling/PoolingExt.h"
#include "framework/signals/Hub.h"
#include "levels/LevelCenter.h"
#include "levels/LevelElement.h"
#include "levels/LevelObject.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/log/LogCapture.h"
#include "support/EngineFixture.h"

namespace {

using Levels::LevelCenter;
using Levels::LevelElement;
using Levels::LevelElementData;
using Levels::LevelObject;
using Platform::Vector3;

// Sets up the pooler and two code-built templates that records can point at: a plain element, and
// a centre whose size of 64 the last test reads back.
class LevelObjectTest : public TestSupport::EngineFixture {
 protected:
  LevelObjectTest() {
    Make("Pools").AddComponent<Pooling::GenericPooler>();
    element = &Platform::TemplateLibrary::Register("Test/Element",
                                                   [](Platform::GameObject& g) { g.AddComponent<LevelElement>(); });
    center = &Platform::TemplateLibrary::Register(
        "Test/Center", [](Platform::GameObject& g) { g.AddComponent<LevelCenter>()._levelSize = 64.f; });
  }

  // Registers the records as a level template and instantiates it. The result is not yet built: a
  // test can still move or rename the level before it calls ConstructLevel. The records are shared
  // as const, so a build cannot change them.
  LevelObject& MakeLevel(std::vector<LevelElementData> records) {
    auto shared = std::make_shared<const LevelObject::Records>(std::move(records));
    const auto& t = LevelObject::RegisterLevelTemplate("Level/test", shared);
    return *scene().Instantiate(t).GetComponent<LevelObject>();
  }

  int InUse(const Platform::Template* t) const {
    // A template has no pool until something asks for one, so a null result counts as nothing in
    // use.
    auto* pool = Pooling::PoolingExt::GenericPooler()->FindPool(t);
    return pool ? pool->InUseElementsCount() : 0;
  }

  const Platform::Template* element = nullptr;
  const Platform::Template* center = nullptr;
};

TEST_F(LevelObjectTest, BuildsEachRecordAtItsPlaceUnderTheLevelAndHandsThemBack) {
  auto& level = MakeLevel({{{5.f, 0.f, 0.f}, Platform::Euler(0.f, 90.f, 0.f), {2.f, 1.f, 3.f}, element},
                           {{0.f, 0.f, -4.f}, Platform::Identity(), {1.f, 1.f, 1.f}, element}});
  level.transform().SetPosition({1.f, 0.f, 1.f});  // world places are kept when attached
  level.ConstructLevel();
  ASSERT_TRUE(level.IsConstructed());
  ASSERT_EQ(level.SpawnedLevelElements().size(), 2u);
  std::vector<LevelElement*> built;
  level.SpawnedLevelElements().ForEach([&](LevelElement* e) { built.push_back(e); });
  // The level stands at (1, 0, 1), yet the element is at (5, 0, 0) in the world. Had the record
  // been read as a local place, the element would be at (6, 0, 1).
  EXPECT_TRUE(Platform::VectorEquals(built[0]->Position(), {5.f, 0.f, 0.f}));
  EXPECT_TRUE(Platform::VectorEquals(built[0]->Scale(), {2.f, 1.f, 3.f}));
  EXPECT_TRUE(Platform::VectorEquals(built[0]->Rotation() * Platform::Vec3::forward, Platform::Vec3::right));
  EXPECT_EQ(built[0]->transform().parent(), &level.transform());
  EXPECT_TRUE(built[1]->gameObject().activeInHierarchy());
  EXPECT_EQ(InUse(element), 2);

  level.ConstructLevel();  // already built: nothing more
  EXPECT_EQ(InUse(element), 2);

  level.DecommissionLevel();
  EXPECT_FALSE(level.IsConstructed());
  EXPECT_TRUE(level.SpawnedLevelElements().empty());
  EXPECT_EQ(InUse(element), 0);
  // The pointers in built stay usable after the teardown because the pool keeps its objects,
  // switched off and detached from the level, and does not destroy them.
  EXPECT_FALSE(built[0]->gameObject().activeSelf());
  EXPECT_NE(built[0]->transform().parent(), &level.transform());

  // The next build reuses the same pooled objects.
  level.ConstructLevel();
  std::vector<LevelElement*> again;
  level.SpawnedLevelElements().ForEach([&](LevelElement* e) { again.push_back(e); });
  EXPECT_EQ(Pooling::PoolingExt::GenericPooler()->GetTotalObjectCount(element), 2);
  // Which of the two pooled objects is handed out first is no part of the contract, so both orders
  // pass. The total of two above shows that no third object was made.
  EXPECT_TRUE((again[0] == built[0] && again[1] == built[1]) || (again[0] == built[1] && again[1] == built[0]));
}

TEST_F(LevelObjectTest, ARecordWithoutATemplateIsWarnedAboutAndTheOthersAreBuilt) {
  auto& level = MakeLevel({{{0.f, 0.f, 0.f}, Platform::Identity(), {1.f, 1.f, 1.f}, nullptr},
                           {{1.f, 0.f, 0.f}, Platform::Identity(), {1.f, 1.f, 1.f}, element}});
  level.gameObject().SetName("Level 7");
  Platform::LogCapture log;
  level.ConstructLevel();
  // The record with the null template is skipped and does not end the build: two records in, one
  // element out.
  EXPECT_EQ(level.SpawnedLevelElements().size(), 1u);
  EXPECT_TRUE(log.Contains("LevelObject:: (Level 7) Prefab is missing. Please re-save this level"));
}

TEST_F(LevelObjectTest, DecommissionOfAnElementThatIsNotHandedOutDoesNothing) {
  auto& level = MakeLevel({{{0.f, 0.f, 0.f}, Platform::Identity(), {1.f, 1.f, 1.f}, element}});
  level.ConstructLevel();
  LevelElement* e = nullptr;
  level.SpawnedLevelElements().ForEach([&](LevelElement* x) { e = x; });
  // The element is returned directly and not through its level, which is how a second return could
  // come about, for example when the level is torn down later.
  e->Decommission();
  auto* pool = Pooling::PoolingExt::GenericPooler()->FindPool(element);
  EXPECT_EQ(pool->AvailableElementsCount(), 1);
  e->Decommission();  // a second time: still one available, no double return
  EXPECT_EQ(pool->AvailableElementsCount(), 1);
  EXPECT_EQ(pool->InUseElementsCount(), 0);
}

TEST_F(LevelObjectTest, AnElementAnnouncedOnTheHubIsTornDownWithTheLevel) {
  auto& level = MakeLevel({});
  level.ConstructLevel();
  // The level has no records, so this element, taken from the pool by the test itself, is the only
  // one it can list. The level has to be constructed before the signal is fired for the element to
  // be counted.
  auto* extra = Pooling::PoolingExt::Pool<LevelElement>(element);
  Data::Hub::NewLevelElement.Fire(extra);
  EXPECT_EQ(level.SpawnedLevelElements().size(), 1u);
  level.DecommissionLevel();
  EXPECT_FALSE(extra->IsCommissioned());
}

TEST_F(LevelObjectTest, TheCentrePublishesTheLevelsPlaceAndSize) {
  EXPECT_EQ(LevelCenter::LevelSize(), 0.f);
  auto& level = MakeLevel({{{3.f, 0.f, -2.f}, Platform::Identity(), {1.f, 1.f, 1.f}, center}});
  level.ConstructLevel();
  // 64 is the value the fixture's centre template sets. It was 0 before the build, so it was the
  // centre element coming into the level that published it.
  EXPECT_FLOAT_EQ(LevelCenter::LevelSize(), 64.f);
  EXPECT_TRUE(Platform::VectorEquals(LevelCenter::Pos(), {3.f, 0.f, -2.f}));
  // A new engine starts with nothing published.
  level.DecommissionLevel();
  Platform::Engine next;
  EXPECT_EQ(LevelCenter::LevelSize(), 0.f);
  EXPECT_TRUE(Platform::VectorEquals(LevelCenter::Pos(), {0.f, 0.f, 0.f}));
}

}  // namespace
