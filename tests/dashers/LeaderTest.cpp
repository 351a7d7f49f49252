/*
 * Checks the figure on top of a dasher's tower together with its copies, the sway of the tower and
 * the win effect. Animations and the crown are told to the real figure and then looked for on its
 * copies, which also follow its pose. The sway test feeds velocities with chosen times straight
 * into the bend controller, so its sampling delay can be tested without waiting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "closed_space/FakeLeader.h"
#include "closed_space/RealLeader.h"
#include "dashers/Dasher.h"
#include "dashers/EffectsController.h"
#include "dashers/tower/Leader.h"
#include "dashers/tower/Tile.h"
#include "dashers/tower/TileLocalMover.h"
#include "dashers/tower/TiledTower.h"
#include "dashers/tower/TowerBendController.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "presentation/ParticleEffect.h"
#include "support/DasherWorld.h"

using Dashers::Dasher;
using Dashers::Tower::Leader;
using Dashers::Tower::TileLocalMover;
using Dashers::Tower::TowerBendController;
using Platform::Vector3;

namespace {

class LeaderTest : public TestSupport::DasherWorld {
 protected:
  // Keeps the order of the figure's own list, so an index means the same copy in both. An entry of
  // another type would come out as null, and the tests use the pointers unchecked.
  std::vector<ClosedSpace::FakeLeader*> Copies(Leader& leader) {
    std::vector<ClosedSpace::FakeLeader*> out;
    for (auto* f : leader.RealObject()->Fakes()) out.push_back(dynamic_cast<ClosedSpace::FakeLeader*>(f));
    return out;
  }
};

TEST_F(LeaderTest, AnimationsAndCrownReachEveryCopy) {
  Dasher& d = Spawn(false, Vector3(0.f), 3);
  Leader& leader = *d.Leader();
  auto copies = Copies(leader);
  ASSERT_EQ(copies.size(), 3u);
  const int jump = Platform::Animator::StringToHash("Jump");
  const int victory = Platform::Animator::StringToHash("Victory");
  leader.Jump();
  // Nothing steps the animators in this test, so a trigger that was set stays visible until it is
  // checked.
  EXPECT_TRUE(leader._animator->IsTriggerSet(jump));
  for (auto* c : copies) EXPECT_TRUE(c->Animator()->IsTriggerSet(jump));
  leader.Victory();
  EXPECT_TRUE(leader._animator->GetBool(victory));
  for (auto* c : copies) EXPECT_TRUE(c->Animator()->GetBool(victory));
  leader.ResetToInitialState();
  for (auto* c : copies) EXPECT_FALSE(c->Animator()->GetBool(victory));

  d.ToggleCrown(true);
  int shown = leader._crown->activeSelf() ? 1 : 0;
  for (auto* c : copies) shown += c->_crown->activeSelf() ? 1 : 0;
  // One crown on the figure and one on each of its three copies.
  EXPECT_EQ(shown, 4);
  d.ToggleCrown(false);
  EXPECT_FALSE(leader._crown->activeSelf());
  for (auto* c : copies) EXPECT_FALSE(c->_crown->activeSelf());
}

// A copy by an edge is the same figure seen again: each shows the real
// figure's pose rather than playing clips of its own.
TEST_F(LeaderTest, EveryCopyShowsItsFiguresPose) {
  Dasher& d = Spawn(false, Vector3(0.f), 3);
  Leader& leader = *d.Leader();
  auto copies = Copies(leader);
  ASSERT_EQ(copies.size(), 3u);
  // Told to the real figure alone, as nothing forwards it to the copies.
  leader._animator->SetTrigger("Jump");
  // The render service steps the animators; this world has none.
  for (int i = 0; i < 3; ++i) Platform::Animator::UpdateAll(1.f / 60.f);
  // Makes sure the jump has really begun. Otherwise the copies could match the figure merely
  // because they all stayed in their first state.
  ASSERT_EQ(leader._animator->state(), Platform::Animator::State::Jump);
  for (auto* c : copies) {
    EXPECT_EQ(c->Animator()->following(), leader._animator);
    EXPECT_EQ(c->Animator()->state(), Platform::Animator::State::Jump);
    // Compared exactly: a copy that ran its own clock could drift, while one that shows the
    // figure's pose has the very same time.
    EXPECT_EQ(c->Animator()->stateTime(), leader._animator->stateTime());
  }
}

TEST_F(LeaderTest, NearestAvatarPrefersTheFigureOnATie) {
  Dasher& d = Spawn(false, Vector3(0.f), 2);
  Leader& leader = *d.Leader();
  auto copies = Copies(leader);
  Vector3 figure = leader.Position();
  copies[0]->SetPosition(figure + Vector3(10.f, 0.f, 0.f));
  copies[1]->SetPosition(figure + Vector3(0.f, 0.f, 30.f));
  copies[2]->SetPosition(figure + Vector3(-30.f, 0.f, 0.f));
  // Exactly between the figure and the first copy.
  EXPECT_EQ(&leader.GetNearestAvatarFor(figure + Vector3(5.f, 0.f, 0.f)), &leader);
  // Half a unit past the middle the copy is nearer, 4.5 against 5.5. In the last check the second
  // copy is 5 away and the figure 25.
  EXPECT_EQ(&leader.GetNearestAvatarFor(figure + Vector3(5.5f, 0.f, 0.f)),
            static_cast<Data::Contracts::IVisible*>(copies[0]));
  EXPECT_EQ(&leader.GetNearestAvatarFor(figure + Vector3(0.f, 0.f, 25.f)),
            static_cast<Data::Contracts::IVisible*>(copies[1]));
}

TEST_F(LeaderTest, SwayOffsetsFadeDownElevenMovers) {
  Dasher& d = Spawn(false, Vector3(0.f), 10);
  TowerBendController& bend = *d.TiledTower()->_bend;
  const auto& movers = bend.Movers();
  ASSERT_EQ(movers.size(), 11u);  // the leader's model, then ten tiles top down
  EXPECT_EQ(movers[0], d.Leader()->ModelLocalMover());
  bend.ResetToInitialState();
  // ResetToInitialState cleared them; put them back as the tower holds them.
  bend.AddMover(d.Leader()->ModelLocalMover());
  // The order matters, as a mover's offset depends on its place in the list: the leader first,
  // then the tiles from the top.
  for (auto* tile : d.TiledTower()->Tiles()) bend.AddMover(tile->ModelLocalMover());
  ASSERT_EQ(bend.Movers().size(), 11u);

  const float now = 5.f;
  bend.Sample(Vector3(0.f, 0.f, 10.f), now);
  // The change from rest to a speed of 10 is scaled by the curve at eleven movers, and each place
  // further down gets 0.85 of the one above. The last tile therefore moves about 0.85^10, or 0.2,
  // of the first offset.
  float expected = 10.f * bend._magnitudeMultiplierToTiles.Evaluate(11.f);
  for (std::size_t i = 0; i < bend.Movers().size(); ++i) {
    TileLocalMover* m = bend.Movers()[i];
    Vector3 offset = m->Destination() - m->OriginalPos;
    EXPECT_NEAR(glm::length(offset), expected, 1e-5f) << i;
    EXPECT_NEAR(offset.x, 0.f, 1e-6f);
    EXPECT_GT(offset.z, 0.f);
    expected *= 0.85f;
  }
  // Within the sampling delay nothing is ordered; after it, an unchanged
  // velocity sends every model home.
  Vector3 before = bend.Movers()[0]->Destination();
  bend.Sample(Vector3(0.f, 0.f, 50.f), now + 0.2f);
  EXPECT_EQ(bend.Movers()[0]->Destination(), before);
  // The sample of 50 was ignored altogether, not just put off: 10 counts as unchanged here because
  // the last accepted velocity is still the first one. Had 50 been remembered, this would be a
  // change and the models would sway again.
  bend.Sample(Vector3(0.f, 0.f, 10.f), now + 0.21f);
  for (TileLocalMover* m : bend.Movers()) EXPECT_TRUE(Platform::VectorEquals(m->Destination(), m->OriginalPos));
}

TEST_F(LeaderTest, SecondWinEffectReplacesTheFirst) {
  const Platform::Template& effect = Platform::TemplateLibrary::Register(
      "TestWinEffect",
      [](Platform::GameObject& root) { root.AddComponent<Presentation::ParticleEffect>().SetLimitLifeTime(false); });
  Dasher& d = Spawn(true, Vector3(0.f), 2);
  d._effects->_winEffectTemplate = &effect;
  // Counts the effects in the scene itself, so one that the controller had forgotten but left
  // behind would still be found.
  auto shown = [&] {
    std::vector<Presentation::ParticleEffect*> effects;
    scene().FindObjectsOfType(effects);
    return effects.size();
  };
  d._effects->SpawnWinEffect();
  // The first effect has no limited life, so a count of one means that this second call removed
  // it.
  d._effects->SpawnWinEffect();
  EXPECT_EQ(shown(), 1u);
  EXPECT_EQ(d._effects->SpawnedCount(), 1u);
  d._effects->Cleanup();
  EXPECT_EQ(shown(), 0u);
  EXPECT_EQ(d._effects->SpawnedCount(), 0u);
}

}  // namespace
