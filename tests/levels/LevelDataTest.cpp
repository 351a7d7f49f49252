/*
 * Checks the small parts that level code rests on: the test of a layer bit in a mask, the static
 * masks filled by a collision component, integer rolls within bounds, and lookups in a level list.
 * The masks are shared static state, written when the component's object becomes active and zeroed
 * when another engine is created. The random cases seed the shared generator first, so their draws
 * repeat from run to run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>

#include "levels/CollisionSystem.h"
#include "levels/IntRandomizationPreset.h"
#include "levels/LevelData.h"
#include "levels/LevelList.h"
#include "levels/Masks.h"
#include "platform/core/Random.h"
#include "support/EngineFixture.h"

namespace {

using Data::Levels::LevelData;
using Data::Levels::LevelList;
using MaskUtil::Masks;

TEST(MasksTest, IncludeTellsWhetherTheLayerBitIsSet) {
  struct Case {
    int mask, layer;
    bool included;
  };
  const int high = static_cast<int>(1u << 31);
  // Layers 32 and -1 lie outside a 32-bit mask. C++ leaves a shift by such a count undefined, so
  // they have to give false even for ~0, where all the bits are set.
  for (const Case& k : {Case{0, 0, false}, Case{1, 0, true}, Case{0b1010, 1, true}, Case{0b1010, 2, false},
                        Case{high, 31, true}, Case{~0, 17, true}, Case{~0, 32, false}, Case{~0, -1, false}}) {
    EXPECT_EQ(Masks::Include(k.mask, k.layer), k.included) << k.mask << " layer " << k.layer;
  }
}

using CollisionSystemTest = TestSupport::EngineFixture;

TEST_F(CollisionSystemTest, PublishesItsMasksWhenCreatedAndANewEngineClearsThem) {
  auto& go = Make("Collision");
  // The object stays inactive while the fields are filled, since activation is what publishes
  // them. The zero read before SetActive(true) shows that adding the component alone publishes
  // nothing.
  go.SetActive(false);
  auto& cs = go.AddComponent<MaskUtil::CollisionSystem>();
  cs.DasherOnly = 1 << 8;
  cs.Consumable = (1 << 8) | (1 << 9);
  cs.RealZones = 1 << 10;
  cs.DasherSpawnTestMask = 1 << 11;
  cs.Obstacles = 1 << 12;
  cs.Teleporters = 1 << 13;
  EXPECT_EQ(Masks::Obstacles, 0);
  go.SetActive(true);
  EXPECT_EQ(Masks::DasherOnly, 1 << 8);
  EXPECT_EQ(Masks::Consumable, (1 << 8) | (1 << 9));
  EXPECT_EQ(Masks::RealZones, 1 << 10);
  EXPECT_EQ(Masks::DasherSpawnTestMask, 1 << 11);
  EXPECT_EQ(Masks::Obstacles, 1 << 12);
  EXPECT_EQ(Masks::Teleporters, 1 << 13);
  Platform::Engine next;
  EXPECT_EQ(Masks::Obstacles, 0);
}

TEST(IntRandomizationPresetTest, RollsExcludeTheUpperBoundAndEqualBoundsGiveThatBound) {
  Platform::Random::InitState(3);
  Levels::IntRandomizationPreset preset("bots", 10, 20);
  std::set<int> seen;
  // 500 rolls over the ten values 10 to 19 make a missed value practically impossible, so the
  // set's ends and size show the exact range.
  for (int i = 0; i < 500; ++i) seen.insert(preset.Roll());
  EXPECT_EQ(*seen.begin(), 10);
  EXPECT_EQ(*seen.rbegin(), 19);
  EXPECT_EQ(seen.size(), 10u);
  Levels::IntRandomizationPreset fixed("one", 7, 7);
  EXPECT_EQ(fixed.Roll(), 7);
  EXPECT_EQ(Levels::IntRandomizationPreset().Roll(), 1);
}

TEST(LevelListTest, GetChecksTheIndexAndRandomCoversTheList) {
  LevelList list;
  EXPECT_THROW(list.GetRandom(), std::out_of_range);
  for (const char* id : {"a", "b", "c"}) {
    auto level = std::make_unique<LevelData>();
    level->SetId(id);
    list.Add(std::move(level));
  }
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Get(2).LevelId(), "c");
  EXPECT_THROW(list.Get(3), std::out_of_range);
  EXPECT_THROW(list.Get(-1), std::out_of_range);
  // Addresses are compared, so the search must return the list's own level and not a copy.
  EXPECT_EQ(list.FindById("b"), &list.Get(1));
  EXPECT_EQ(list.FindById("z"), nullptr);
  Platform::Random::InitState(11);
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) seen.insert(list.GetRandom().LevelId());
  EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
