#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "closed_space/FakeObject.h"
#include "closed_space/RealObject.h"
#include "closed_space/RealZone.h"
#include "closed_space/TeleporterTarget.h"
#include "content/FoodTemplates.h"
#include "food/Food.h"
#include "food/Walker.h"
#include "framework/pooling/PoolingExt.h"
#include "levels/LevelCenter.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/PathFinder.h"
#include "support/DasherWorld.h"

using Foods::Food;
using Platform::Vector3;

namespace {

constexpr float kSize = 40.f;

// The game's own food templates in a wrapping 40-unit arena with its
// navigation graph.
class FoodWrapTest : public TestSupport::DasherWorld {
 protected:
  FoodWrapTest() {
    Content::RegisterFoodTemplates();
    Arena(kSize);
    auto& center = Make("Centre");
    center.SetActive(false);
    center.AddComponent<Levels::LevelCenter>()._levelSize = kSize;
    center.SetActive(true);
    std::ifstream in(DASHERS_BINARY_DIR "/assets/levels/nav_test_arena.navgraph", std::ios::binary);
    const std::vector<std::uint8_t> graph((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Platform::PathFinder::AddGraphs(graph).size(), 1u);
  }

  Food& Take(const char* name, const Vector3& at) {
    Food* food = Pooling::PoolingExt::Pool<Food>(Platform::TemplateLibrary::Find(name), at);
    EXPECT_NE(food, nullptr);
    return *food;
  }

  // Each expected offset from the real object is taken by exactly one copy.
  static void ExpectCopiesAt(const ClosedSpace::RealObject& real, const std::vector<Vector3>& offsets,
                             const char* when) {
    ASSERT_EQ(real.Fakes().size(), offsets.size()) << when;
    for (const Vector3& offset : offsets) {
      int found = 0;
      for (const ClosedSpace::FakeObject* fake : real.Fakes())
        found += Platform::VectorEquals(fake->Position(), real.Position() + offset) ? 1 : 0;
      EXPECT_EQ(found, 1) << when << ": offset " << offset.x << ", " << offset.z;
    }
  }
};

TEST_F(FoodWrapTest, FoodNearACornerShowsItsThreeCopiesAcrossTheEdges) {
  Food& food = Take(Content::FoodNames::Cube, Vector3(18.5f, 0.f, 18.f));
  Frames(2);
  ASSERT_NE(food._realObject->HandlingZone(), nullptr);
  ExpectCopiesAt(*food._realObject,
                 {Vector3(-kSize, 0.f, 0.f), Vector3(0.f, 0.f, -kSize), Vector3(-kSize, 0.f, -kSize)}, "north-east");

  // Across the arena, the copies move to the other sides.
  food.transform().SetPosition(Vector3(-18.5f, 0.f, -18.f));
  Frames(2);
  ExpectCopiesAt(*food._realObject, {Vector3(kSize, 0.f, 0.f), Vector3(0.f, 0.f, kSize), Vector3(kSize, 0.f, kSize)},
                 "south-west");
}

TEST_F(FoodWrapTest, AWalkerWrappedAcrossAnEdgeHasItsCopiesAndANewPathOnItsNewSideAtOnce) {
  Food& food = Take(Content::FoodNames::Walker, Vector3(17.f, 0.f, 16.f));
  auto* walker = food.GetComponent<Foods::Walker>();
  auto* target = food.GetComponent<ClosedSpace::TeleporterTarget>();
  ASSERT_NE(walker, nullptr);
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(walker->IsWandering());
  walker->_repathDealy = 100.f;  // only the teleport asks for a new path
  Frames(10);
  ASSERT_TRUE(walker->HasWaypoints());
  ASSERT_NE(food._realObject->HandlingZone(), nullptr);
  ASSERT_GT(food._realObject->HandlingZone()->CenterPosition().x, 0.f);

  const Vector3 arrival(-17.f, 0.f, 16.f);
  target->TeleportTo(arrival);
  // Before any further step: the zones of the west side place the copies.
  ClosedSpace::RealZone* zone = food._realObject->HandlingZone();
  ASSERT_NE(zone, nullptr);
  EXPECT_LT(zone->CenterPosition().x, 0.f);
  ExpectCopiesAt(*food._realObject, {Vector3(kSize, 0.f, 0.f), Vector3(0.f, 0.f, -kSize), Vector3(kSize, 0.f, -kSize)},
                 "right after the teleport");
  // A new path was asked for from where it arrived; none of the old side's
  // waypoints is left to lead it back.
  EXPECT_FLOAT_EQ(walker->LastRepathTime(), Platform::Time::time());
  EXPECT_LE(std::fabs(walker->MoveDest().x - arrival.x), walker->_findDestRadius + 1e-3f);
  for (const Vector3& point : walker->Waypoints()) EXPECT_LT(point.x, 0.f);

  Frames(10);
  ASSERT_TRUE(walker->HasWaypoints());
  for (const Vector3& point : walker->Waypoints()) EXPECT_LT(point.x, 0.f);
  EXPECT_LT(food.transform().position().x, 0.f);
}

}  // namespace
