/*
 * Checks that a food area and a dasher area each publish their world-space box on their own hub
 * signal once they are scaled. The test subscribes to both signals, builds and places the areas,
 * and expects silence until SetScale is called. It then compares the received boxes with values
 * worked out from position and scale.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/signals/Hub.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "spawners/DasherBounds.h"
#include "spawners/FoodBounds.h"
#include "support/EngineFixture.h"

namespace {

using Platform::Bounds;
using Platform::Vector3;

using SpawnBoundsTest = TestSupport::EngineFixture;

template <class T>
T& Area(TestSupport::EngineFixture& f, Platform::GameObject& go) {
  auto& renderer = go.AddComponent<Platform::MeshRenderer>();
  renderer.SetMesh(Platform::Mesh::CreateBox());
  renderer.SetEnabled(false);  // spawn areas are not drawn
  auto& area = go.AddComponent<T>();
  area._renderer = &renderer;
  (void)f;
  return area;
}

TEST_F(SpawnBoundsTest, EachAreaAnnouncesItsScaledWorldBoxOnItsOwnSignal) {
  std::vector<Bounds> food, dashers;
  // Both lists listen before any area exists, so an announcement made too early is recorded and
  // fails the empty check below.
  auto a = Data::Hub::FoodBoundsAdded.Subscribe([&](const Bounds& b) { food.push_back(b); });
  auto b = Data::Hub::DasherSpawnBoundsAdded.Subscribe([&](const Bounds& b2) { dashers.push_back(b2); });

  auto& f = Make("FoodArea");
  f.transform().SetPosition({4.f, 0.5f, -2.f});
  auto& foodArea = Area<Spawners::FoodBounds>(*this, f);
  auto& d = Make("DasherArea");
  d.transform().SetPosition({-10.f, 0.5f, 10.f});
  auto& dasherArea = Area<Spawners::DasherBounds>(*this, d);
  EXPECT_TRUE(food.empty());  // only once the level scales it

  foodArea.SetScale({6.f, 1.f, 2.f});
  dasherArea.SetScale({8.f, 1.f, 8.f});
  // Asserting the count stops the test before food[0] or dashers[0] could index an empty list.
  ASSERT_EQ(food.size(), 1u);
  ASSERT_EQ(dashers.size(), 1u);
  // Centre plus or minus half the scale: x is 4 - 3 = 1 to 4 + 3 = 7, z is -2 - 1 = -3 to -2 + 1 =
  // -1.
  EXPECT_TRUE(Platform::VectorEquals(food[0].min(), {1.f, 0.f, -3.f}));
  EXPECT_TRUE(Platform::VectorEquals(food[0].max(), {7.f, 1.f, -1.f}));
  EXPECT_TRUE(Platform::VectorEquals(dashers[0].center, {-10.f, 0.5f, 10.f}));
  EXPECT_TRUE(Platform::VectorEquals(dashers[0].size(), {8.f, 1.f, 8.f}));
  EXPECT_TRUE(Platform::VectorEquals(dasherArea.Bounds().size(), {8.f, 1.f, 8.f}));
}

}  // namespace
