#include <gtest/gtest.h>

#include <vector>

#include "dashers/tower/TileLocalMover.h"
#include "dashers/tower/TowerBendController.h"
#include "framework/update/UpdateSystem.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "support/EngineFixture.h"

using Dashers::Tower::TileLocalMover;
using Platform::Vector3;

namespace {

class TileLocalMoverTest : public TestSupport::EngineFixture {
 protected:
  TileLocalMover& MakeMover() {
    auto& go = Make("mover");
    return go.AddComponent<TileLocalMover>();
  }
};

TEST_F(TileLocalMoverTest, ArrivesAtConstantSpeedThenCallsBackOnce) {
  TileLocalMover& mover = MakeMover();
  int calls = 0;
  // 1 unit over 0.5 s: 2 units per second.
  mover.MoveTo(Vector3(0.f, 1.f, 0.f), 0.5f, 0.f, [&] { ++calls; });
  Frames(1);
  float y1 = mover.transform().localPosition().y;
  EXPECT_GT(y1, 0.f);
  // At 2 units per second, one frame of 1/60 s covers at most about 0.033 units, so a jump
  // straight to the target would fail here.
  EXPECT_LE(y1, 2.f / 60.f + 1e-5f);
  Seconds(0.6f);
  EXPECT_TRUE(Platform::VectorEquals(mover.transform().localPosition(), Vector3(0.f, 1.f, 0.f)));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(mover.IsMoving());
  Frames(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(TileLocalMoverTest, WaitsForItsDelayAndANewOrderReplacesTheOld) {
  TileLocalMover& mover = MakeMover();
  int first = 0, second = 0;
  mover.MoveTo(Vector3(1.f, 0.f, 0.f), 0.1f, 0.5f, [&] { ++first; });
  Seconds(0.3f);
  EXPECT_EQ(mover.transform().localPosition(), Vector3(0.f));
  // The first order would have started at 0.5 s and ended at 0.6 s. The test runs on to 0.8 s, so
  // its callback would have been counted had it survived.
  mover.MoveTo(Vector3(0.f, 0.f, 2.f), 0.1f, 0.f, [&] { ++second; });
  Seconds(0.5f);
  EXPECT_TRUE(Platform::VectorEquals(mover.transform().localPosition(), Vector3(0.f, 0.f, 2.f)));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(TileLocalMoverTest, CallbackMayOrderTheNextMove) {
  TileLocalMover& mover = MakeMover();
  bool back = false;
  // The second order arrives while the first callback is still running. The mover has to be done
  // with the old order before it calls back; clearing its state afterwards would wipe out the new
  // move.
  mover.MoveTo(Vector3(0.f, 1.f, 0.f), 0.1f, 0.f, [&] { mover.MoveTo(Vector3(0.f), 0.1f, 0.f, [&] { back = true; }); });
  Seconds(0.5f);
  EXPECT_TRUE(back);
  EXPECT_TRUE(Platform::VectorEquals(mover.transform().localPosition(), Vector3(0.f)));
}

TEST_F(TileLocalMoverTest, WarpStopsTheMoveAndDisablingStopsUpdates) {
  TileLocalMover& mover = MakeMover();
  mover.OriginalPos = Vector3(0.f, 0.4f, 0.f);
  mover.MoveTo(Vector3(5.f, 0.f, 0.f), 1.f);
  Frames(2);
  // The warp must cancel the order as well as place the object, or the next ten frames would carry
  // it away again.
  mover.WarpToOriginalPos();
  Frames(10);
  EXPECT_EQ(mover.transform().localPosition(), Vector3(0.f, 0.4f, 0.f));

  mover.MoveTo(Vector3(5.f, 0.f, 0.f), 1.f);
  mover.SetEnabled(false);
  Frames(10);
  EXPECT_EQ(mover.transform().localPosition(), Vector3(0.f, 0.4f, 0.f));
}

}  // namespace

namespace {

// A tower's bend controller moves its movers in one loop: each arrives as on
// its own, none holds an update of its own meanwhile, and a mover handed back
// (while moving or not) moves by itself again.
TEST_F(TileLocalMoverTest, ABendControllerMovesItsMoversInOneLoop) {
  auto& bend = Make("tower").AddComponent<Dashers::Tower::TowerBendController>();
  TileLocalMover& a = MakeMover();
  TileLocalMover& b = MakeMover();
  TileLocalMover& alone = MakeMover();
  bend.AddMover(&a);
  bend.AddMover(&b);
  Frames(1);
  const std::size_t idle = UpdateSys::UpdateSystem::UpdateCount();
  a.MoveTo(Vector3(0.f, 1.f, 0.f), 0.5f);
  b.MoveTo(Vector3(2.f, 0.f, 0.f), 0.25f);
  alone.MoveTo(Vector3(0.f, 1.f, 0.f), 0.5f);
  Frames(1);
  EXPECT_EQ(UpdateSys::UpdateSystem::UpdateCount(), idle + 1) << "only the lone mover joins the updates";
  EXPECT_EQ(a.transform().localPosition(), alone.transform().localPosition()) << "the same step as on its own";
  Seconds(0.3f);
  EXPECT_TRUE(Platform::VectorEquals(b.transform().localPosition(), Vector3(2.f, 0.f, 0.f)));
  EXPECT_FALSE(b.IsMoving());
  EXPECT_EQ(a.transform().localPosition(), alone.transform().localPosition());
  // Handed back halfway: it finishes by itself.
  bend.RemoveMover(&a);
  Seconds(0.4f);
  EXPECT_TRUE(Platform::VectorEquals(a.transform().localPosition(), Vector3(0.f, 1.f, 0.f)));
  EXPECT_FALSE(a.IsMoving());
  // Cleared with the tower: the next move is its own again.
  bend.ResetToInitialState();
  b.MoveTo(Vector3(0.f), 0.1f);
  Seconds(0.3f);
  EXPECT_TRUE(Platform::VectorEquals(b.transform().localPosition(), Vector3(0.f)));
}

}  // namespace

namespace {

// A mover keeps its own move whatever happens to the list its owner steps:
// movers leaving from its middle, the list outgrowing its room, a mover's
// object destroyed, the owner itself going. Each mover moves exactly as a
// twin that was never owned and got the same orders.
TEST_F(TileLocalMoverTest, OwnedMoversKeepTheirOwnMovesWhileTheOwnersListChanges) {
  auto& towerGo = Make("tower");
  auto& bend = towerGo.AddComponent<Dashers::Tower::TowerBendController>();
  struct Pair {
    TileLocalMover* owned;
    TileLocalMover* twin;
  };
  std::vector<Pair> pairs;
  auto order = [](Pair& p, const Vector3& to, float duration, float delay) {
    p.owned->MoveTo(to, duration, delay);
    p.twin->MoveTo(to, duration, delay);
  };
  auto add = [&](int n) {
    for (int i = 0; i < n; ++i) {
      Pair p{&MakeMover(), &MakeMover()};
      bend.AddMover(p.owned);
      const float k = static_cast<float>(pairs.size() + 1);
      order(p, Vector3(k, 0.5f * k, -k), 0.2f + 0.05f * k, 0.f);
      pairs.push_back(p);
    }
  };
  auto check = [&](const char* when) {
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const Pair& p = pairs[i];
      if (!p.owned) continue;
      EXPECT_EQ(p.owned->transform().localPosition(), p.twin->transform().localPosition()) << when << ", mover " << i;
      EXPECT_EQ(p.owned->Destination(), p.twin->Destination()) << when << ", mover " << i;
      EXPECT_EQ(p.owned->IsMoving(), p.twin->IsMoving()) << when << ", mover " << i;
    }
  };
  add(4);
  Frames(3);
  check("four owned");
  // One from the middle goes back to moving by itself; the rest shift down.
  bend.RemoveMover(pairs[1].owned);
  EXPECT_EQ(pairs[1].owned->Owner(), nullptr);
  order(pairs[2], Vector3(0.f, 3.f, 0.f), 0.3f, 0.f);
  order(pairs[3], Vector3(-2.f, 0.f, 1.f), 0.1f, 0.1f);
  Frames(2);
  check("one handed back from the middle");
  // Far past the room the list had: it moves to a new place.
  add(40);
  order(pairs[0], Vector3(1.f, 1.f, 1.f), 0.4f, 0.f);
  Frames(2);
  check("grown");
  // A mover's object destroyed while owned leaves the list.
  const std::size_t before = bend.Movers().size();
  Platform::Scene::Destroy(&pairs[5].owned->gameObject());
  Platform::Scene::Destroy(&pairs[5].twin->gameObject());
  pairs[5].owned = nullptr;
  Frames(1);
  EXPECT_EQ(bend.Movers().size(), before - 1);
  order(pairs[6], Vector3(0.f, -1.f, 0.f), 0.2f, 0.f);
  order(pairs.back(), Vector3(5.f, 0.f, 0.f), 0.2f, 0.f);
  Frames(2);
  check("one destroyed");
  // The owner goes mid-move: each mover finishes by itself.
  Platform::Scene::Destroy(&towerGo);
  Frames(1);
  for (const Pair& p : pairs) {
    if (!p.owned) continue;
    EXPECT_EQ(p.owned->Owner(), nullptr);
  }
  Seconds(3.f);
  check("the owner gone");
  for (const Pair& p : pairs) {
    if (!p.owned) continue;
    EXPECT_TRUE(Platform::VectorEquals(p.owned->transform().localPosition(), p.owned->Destination()));
  }
}

}  // namespace

namespace {

// An arrival whose callback changes the owner's list (here the arriving mover
// leaves it) neither skips nor repeats the other movers' steps that frame:
// each moves exactly as a twin that was never owned.
TEST_F(TileLocalMoverTest, AnArrivalThatChangesTheListSkipsAndRepeatsNoStep) {
  auto& bend = Make("tower").AddComponent<Dashers::Tower::TowerBendController>();
  TileLocalMover& before = MakeMover();
  TileLocalMover& leaving = MakeMover();
  TileLocalMover& after = MakeMover();
  TileLocalMover& beforeTwin = MakeMover();
  TileLocalMover& afterTwin = MakeMover();
  for (TileLocalMover* m : {&before, &leaving, &after}) bend.AddTileMover(m);
  int left = 0;
  leaving.MoveTo(Vector3(0.f, 0.1f, 0.f), 0.05f, 0.f, [&] {
    ++left;
    bend.RemoveTileMover(&leaving);
  });
  for (TileLocalMover* m : {&before, &beforeTwin}) m->MoveTo(Vector3(3.f, 0.f, 0.f), 1.f);
  for (TileLocalMover* m : {&after, &afterTwin}) m->MoveTo(Vector3(0.f, 0.f, -3.f), 1.f);
  for (int frame = 0; frame < 12; ++frame) {
    Frames(1);
    EXPECT_EQ(before.transform().localPosition(), beforeTwin.transform().localPosition()) << "frame " << frame;
    EXPECT_EQ(after.transform().localPosition(), afterTwin.transform().localPosition()) << "frame " << frame;
  }
  EXPECT_EQ(left, 1);
  EXPECT_EQ(bend.TileMovers().size(), 2u);
  EXPECT_EQ(leaving.Owner(), nullptr);
  EXPECT_GT(after.transform().localPosition().z, -3.f);
  EXPECT_LT(after.transform().localPosition().z, -0.1f);
}

}  // namespace
