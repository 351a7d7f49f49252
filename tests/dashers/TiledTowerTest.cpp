/*
 * Sizes a spawned dasher's tower directly and checks how its tile count, leader, body and sway
 * follow. Paced resizes queue steps that later frames work off, while immediate ones change the
 * count within the call. A flying tile that finds room counts from its launch, before it has
 * arrived. So the tests can read the count right after a call, but run frames before they look at
 * resting positions, callbacks or released tiles. The tiles are listed from the top down: index 0
 * is the topmost and back() the bottom one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "dashers/Dasher.h"
#include "dashers/tower/BodyCollider.h"
#include "dashers/tower/Leader.h"
#include "dashers/tower/Tile.h"
#include "dashers/tower/TileLocalMover.h"
#include "dashers/tower/TiledTower.h"
#include "dashers/tower/TowerBendController.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Animator.h"
#include "support/DasherWorld.h"

using Dashers::Dasher;
using Dashers::Tower::TiledTower;
using Platform::Vector3;

namespace {

class TiledTowerTest : public TestSupport::DasherWorld {
 protected:
  // A dasher whose tower the tests drive directly.
  TiledTower& Tower(int tiles) {
    // The count given here is the tower's starting size, and 0 leaves it empty, so a test knows
    // exactly how many steps its own resize takes.
    Dasher& d = Spawn(false, Vector3(0.f), tiles);
    return *d.TiledTower();
  }
};

TEST_F(TiledTowerTest, PacedGrowthTakesTenStepsAtLeastTheIntervalApartAndCallsBackAFrameLater) {
  TiledTower& tower = Tower(0);
  ASSERT_EQ(tower.TilesCount(), 0);
  bool called = false;
  int calledAtFrame = 0, lastStepFrame = 0;
  tower.SetSizeAnim(10, 1.f, [&] { called = true; });
  // Ten steps in one second would be 0.1 s each, and the cap cuts that to 0.04 s. At 60 frames a
  // second this is 2.4 frames, so steps fall three frames, or 0.05 s, apart.
  EXPECT_FLOAT_EQ(tower.TileIncreaseDeltaTime(), 0.04f);  // 1/10 capped
  std::vector<float> times;
  int last = 0;
  // The frame limit ends the loop even if the callback never comes; the checks below then fail
  // instead of the test hanging.
  for (int frame = 0; frame < 200 && !called; ++frame) {
    Frames(1);
    if (tower.TilesCount() != last) {
      ASSERT_EQ(tower.TilesCount(), last + 1) << "one step per frame at most";
      last = tower.TilesCount();
      times.push_back(Platform::Time::time());
      lastStepFrame = Platform::Time::frameCount();
    }
    if (called) calledAtFrame = Platform::Time::frameCount();
  }
  ASSERT_EQ(times.size(), 10u);
  for (std::size_t i = 1; i < times.size(); ++i) {
    float gap = times[i] - times[i - 1];
    EXPECT_GT(gap, 0.04f - 1e-5f);
    // A step can only happen on a frame, so it may come up to one frame later than the interval
    // asks.
    EXPECT_LE(gap, 0.04f + host->frameDelta() + 1e-5f);
  }
  EXPECT_TRUE(called);
  EXPECT_EQ(calledAtFrame, lastStepFrame + 1);
}

TEST_F(TiledTowerTest, ShrinkingRemovesFromTheTopAndPlacesTheLeader) {
  TiledTower& tower = Tower(10);
  ASSERT_EQ(tower.TilesCount(), 10);
  int removed = 0;
  tower.OnTileRemoved.Subscribe([&] { ++removed; }).AddTo(tower.gameObject());
  // Remembered across the shrink: had tiles been taken from the bottom, back() would be a
  // different one afterwards.
  auto* bottom = tower.Tiles().back();
  tower.SetSizeAnim(3, 1.f, {});
  SettleTowers();
  EXPECT_EQ(tower.TilesCount(), 3);
  EXPECT_EQ(removed, 7);
  EXPECT_EQ(tower.Tiles().back(), bottom);
  // The leader's resting place is the top of the three tiles left, three tile heights up.
  EXPECT_NEAR(tower.Leader()->LocalMover()->OriginalPos.y, 3 * tower._tileHeight, 1e-5f);
}

TEST_F(TiledTowerTest, TargetIsClampedToTheTileLimit) {
  TiledTower& tower = Tower(0);
  tower.SetSizeAnim(200, 1.f, {});
  EXPECT_EQ(tower.PendingSteps(), tower._tilesLimit);
  tower.SetSizeAnim(-5, 1.f, {});  // applies the pending steps at once
  EXPECT_EQ(tower.TilesCount(), tower._tilesLimit);
  // The target of -5 is clamped to 0, so from a tower at its limit the whole limit is left to
  // remove.
  EXPECT_EQ(tower.PendingSteps(), -tower._tilesLimit);
}

TEST_F(TiledTowerTest, SecondResizeAppliesPendingStepsAndDropsTheEarlierCallback) {
  TiledTower& tower = Tower(0);
  int first = 0, second = 0;
  tower.SetSizeAnim(10, 1.f, [&] { ++first; });
  Frames(4);
  int partial = tower.TilesCount();
  ASSERT_GT(partial, 0);
  ASSERT_LT(partial, 10);
  tower.SetSizeAnim(12, 1.f, [&] { ++second; });
  // The second call brings the count straight to the first target of 10, which leaves 12 - 10 = 2
  // steps for the new pacing.
  EXPECT_EQ(tower.TilesCount(), 10);
  EXPECT_EQ(tower.PendingSteps(), 2);
  SettleTowers();
  EXPECT_EQ(tower.TilesCount(), 12);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(TiledTowerTest, ImmediateIncreaseStopsAtTheLimitAndSizesTheBody) {
  TiledTower& tower = Tower(0);
  tower._tilesLimit = 128;
  tower.Increase(126);
  // Only two of these five fit: 126 + 5 would be 131, and the tower stops at 128. The decrease
  // below stops at 0 in the same way.
  tower.Increase(5);
  EXPECT_EQ(tower.TilesCount(), 128);
  auto* capsule = tower._bodyColldder->_collider;
  EXPECT_NEAR(capsule->height(), 128 * tower._tileHeight, 1e-4f);
  tower.Increase(-200);
  EXPECT_EQ(tower.TilesCount(), 0);
}

TEST_F(TiledTowerTest, BodyHeightKeepsTheCentreAtLeastTheRadius) {
  TiledTower& tower = Tower(0);
  auto* capsule = tower._bodyColldder->_collider;
  capsule->SetRadius(0.5f);
  tower._bodyColldder->SetHeight(0.4f);
  EXPECT_FLOAT_EQ(capsule->height(), 0.4f);
  // The centre sits at half the height unless that is less than the radius. Half of 0.4 is 0.2,
  // below 0.5, so the radius wins; half of 6 is 3 and is used as it is.
  EXPECT_FLOAT_EQ(capsule->center().y, 0.5f);
  tower._bodyColldder->SetHeight(6.f);
  EXPECT_FLOAT_EQ(capsule->center().y, 3.f);
}

TEST_F(TiledTowerTest, FlyingTileOnAFullTowerIsReleasedOnArrival) {
  TiledTower& tower = Tower(0);
  tower._tilesLimit = 6;
  tower.Increase(6);
  ASSERT_TRUE(tower.IsFull());
  std::vector<Dashers::Tower::Tile*> tiles;
  scene().FindObjectsOfType(tiles);
  // The flying tile is measured against this number, since it shows up in the scene but never in
  // the full tower's count.
  std::size_t activeBefore = tiles.size();
  tower.IncreaseOneAnim(Vector3(5.f, 1.f, 0.f), Platform::Euler(0.f, 90.f, 0.f));
  EXPECT_EQ(tower.TilesCount(), 6);
  tiles.clear();
  scene().FindObjectsOfType(tiles);
  EXPECT_EQ(tiles.size(), activeBefore + 1);  // in flight
  Seconds(0.6f);
  tiles.clear();
  scene().FindObjectsOfType(tiles);
  EXPECT_EQ(tiles.size(), activeBefore);  // released back to its pool
  EXPECT_EQ(tower.TilesCount(), 6);
}

TEST_F(TiledTowerTest, CleanupReturnsTilesStillInFlight) {
  TiledTower& tower = Tower(0);
  tower._tilesLimit = 4;
  tower.Increase(4);
  // No frame runs before Cleanup, so this tile is still on its way and is not among the four that
  // the tower counts.
  tower.IncreaseOneAnim(Vector3(5.f, 1.f, 0.f), Platform::Identity());
  tower.Cleanup();
  std::vector<Dashers::Tower::Tile*> tiles;
  scene().FindObjectsOfType(tiles);
  EXPECT_TRUE(tiles.empty());
  EXPECT_EQ(tower.TilesCount(), 0);
}

TEST_F(TiledTowerTest, FlyingTileOneShortOfTheLimitStays) {
  TiledTower& tower = Tower(0);
  tower._tilesLimit = 6;
  tower.Increase(5);
  tower.IncreaseOneAnim(Vector3(5.f, 1.f, 0.f), Platform::Identity());
  // The tile took its place at launch; the same count a second later shows that arriving does not
  // add it again.
  EXPECT_EQ(tower.TilesCount(), 6);
  EXPECT_TRUE(tower.IsFull());
  Seconds(1.f);
  EXPECT_EQ(tower.TilesCount(), 6);
  // Everything has come to rest on the stack: bottom tile at the base, the
  // leader on top.
  EXPECT_TRUE(Platform::VectorEquals(tower.Tiles().back()->TileTransform().localPosition(), Vector3(0.f)));
  EXPECT_NEAR(tower.Leader()->LocalMover()->OriginalPos.y, 6 * tower._tileHeight, 1e-4f);
  // OriginalPos above is the slot the leader belongs in, and this is where it really stands; both
  // must agree once the wave is over.
  EXPECT_NEAR(tower.Leader()->transform().localPosition().y, 6 * tower._tileHeight, 1e-4f);
}

TEST_F(TiledTowerTest, WaveLiftsTheTopHighestAndSettlesBack) {
  TiledTower& tower = Tower(8);
  tower.IncreaseOneAnim(Vector3(3.f, 0.f, 0.f), Platform::Identity());
  float h = tower._tileHeight;
  // All movers rise: the top (index 0) above the bottom.
  Frames(3);
  float top = tower.Tiles()[0]->TileTransform().localPosition().y;
  float low = tower.Tiles()[7]->TileTransform().localPosition().y;
  // Taking away each tile's slot leaves its rise. Of the nine tiles, index 0 rests at 8h and index
  // 7 at 1h, so the top one must have risen further.
  EXPECT_GT(top - 8 * h, low - 1 * h);
  Seconds(1.f);
  for (int i = 0; i < 9; ++i)
    EXPECT_NEAR(tower.Tiles()[static_cast<std::size_t>(i)]->TileTransform().localPosition().y, (8 - i) * h, 1e-4f) << i;
}

// The bend steps the models of exactly the tiles the tower holds, in the
// tower's order, when tiles leave and join in the middle of its loop (an
// arrival there shrinks and grows the tower), and each model then goes
// where the next sample sends it.
TEST_F(TiledTowerTest, ATowerThatLosesAndGainsTilesMidSwayStepsExactlyItsTilesModels) {
  TiledTower& tower = Tower(10);
  Dashers::Tower::TowerBendController& bend = *tower._bend;
  bend._rigidbody = nullptr;  // sampled by the test alone
  bend.Sample(Vector3(0.f, 0.f, 8.f), Platform::Time::time() + 1.f);
  Frames(3);
  // A copy, because the tower's own list changes below and the tiles that left are found by
  // comparing the two.
  std::vector<Dashers::Tower::Tile*> before = tower.Tiles();
  Dashers::Tower::TileLocalMover& figure = *tower.Leader()->ModelLocalMover();
  int shrunk = 0;
  // With no duration and its present destination as target, the figure arrives at once, so the
  // callback resizes the tower while the bend is stepping its movers.
  figure.MoveTo(figure.Destination(), 0.f, 0.f, [&] {
    ++shrunk;
    tower.Increase(-3);
    tower.Increase(2);
  });
  Frames(2);
  ASSERT_EQ(shrunk, 1);
  ASSERT_EQ(tower.TilesCount(), 9);
  const auto& movers = bend.Movers();
  // 10 - 3 + 2 = 9 tiles, and the figure's mover goes ahead of them at index 0.
  ASSERT_EQ(movers.size(), 10u);
  EXPECT_EQ(movers[0], &figure);
  for (std::size_t i = 0; i < tower.Tiles().size(); ++i) {
    EXPECT_EQ(movers[i + 1], tower.Tiles()[i]->ModelLocalMover()) << i;
    EXPECT_EQ(movers[i + 1]->Owner(), &bend) << i;
  }
  // The tiles' own movers are the tower's tiles', each once.
  ASSERT_EQ(bend.TileMovers().size(), tower.Tiles().size());
  for (Dashers::Tower::Tile* tile : tower.Tiles()) {
    const auto& own = bend.TileMovers();
    EXPECT_EQ(std::count(own.begin(), own.end(), tile->LocalMover()), 1);
  }
  // A tile that left and did not come back is not moved by the tower.
  std::vector<std::pair<Platform::Transform*, Vector3>> gone;
  for (Dashers::Tower::Tile* tile : before) {
    const auto& now = tower.Tiles();
    // A tile removed and then taken up again is back in the tower, so only those absent from the
    // present list count as gone.
    if (std::find(now.begin(), now.end(), tile) != now.end()) continue;
    EXPECT_EQ(tile->ModelLocalMover()->Owner(), nullptr);
    EXPECT_EQ(tile->LocalMover()->Owner(), nullptr);
    gone.emplace_back(&tile->ModelLocalMover()->transform(), tile->ModelLocalMover()->transform().localPosition());
  }
  EXPECT_FALSE(gone.empty());
  // The next sample: the change of velocity, faded down the tower.
  const Vector3 change = Vector3(6.f, 0.f, 0.f) - Vector3(0.f, 0.f, 8.f);
  bend.Sample(Vector3(6.f, 0.f, 0.f), Platform::Time::time() + 2.f);
  // The change is (6, 0, -8), whose length is 10. The figure gets the full offset and each tile
  // below 0.85 of the one above it, so index 2 gets 0.7225 of it.
  float expected = 10.f * bend._magnitudeMultiplierToTiles.Evaluate(10.f);  // |change| is 10
  for (std::size_t i = 0; i < movers.size(); ++i) {
    const Vector3 offset = movers[i]->Destination() - movers[i]->OriginalPos;
    EXPECT_NEAR(glm::length(offset), expected, 1e-5f) << i;
    // The projection on the change equals the offset's length only if both point the same way, so
    // this checks the direction.
    EXPECT_NEAR(glm::dot(offset, change / 10.f), expected, 1e-5f) << i;
    expected *= 0.85f;
  }
  Seconds(0.4f);
  for (std::size_t i = 0; i < movers.size(); ++i) {
    EXPECT_FALSE(movers[i]->IsMoving()) << i;
    // The figure's mover moves the figure's model.
    const Platform::Transform& moved = i == 0 ? *tower.Leader()->_model : movers[i]->transform();
    EXPECT_TRUE(Platform::VectorEquals(moved.localPosition(), movers[i]->Destination())) << i;
  }
  // The positions were noted before the second sample, so a model still moved by the bend would
  // have left its place by now.
  for (const auto& [model, at] : gone) EXPECT_EQ(model->localPosition(), at);
}

}  // namespace
