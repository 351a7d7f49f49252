#include <gtest/gtest.h>

#include <vector>

#include "closed_space/FakeDasher.h"
#include "closed_space/RealDasher.h"
#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "match/BattleWorld.h"
#include "match/LevelProgressHandler.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "profile/PlayerProfile.h"
#include "support/MatchWorld.h"

using Battle::BattleController;
using Battle::Bullet;
using Dashers::Dasher;
using Data::Hub;
using Data::Matchmaking::GameOverReason;
using Platform::Vector3;

namespace {

// What a duel leaves behind when it ends: guns, bullets in the air, the
// lost duel's reward and reason.
class DuelEndsTest : public BattleTests::BattleWorld {
 protected:
  std::vector<Bullet*> BulletsOf(const Dasher& owner) {
    std::vector<Bullet*> mine;
    for (Bullet* b : Live<Bullet>())
      if (b->Owner == &owner) mine.push_back(b);
    return mine;
  }
};

// Out of play, a duellist's gun is put away on the spot: no bullet waits
// where it died for the result a second later. Both sides, and again in a
// second duel after the level's cleanup.
TEST_F(DuelEndsTest, ADuellistOutOfPlayPutsItsGunAwayAtOnce) {
  for (int round = 0; round < 2; ++round) {
    BattleController& battle = Controller();
    Dasher& player = Join(true, Vector3(0.f), 20);
    Dasher& bot = Join(false, Vector3(0.f, 0.f, 6.f), 20);
    Hub::RequestToStartBattle.Fire();
    Frames(2);
    ASSERT_NE(GunOf(player).PreparedBullet(), nullptr) << round;
    ASSERT_NE(GunOf(bot).PreparedBullet(), nullptr) << round;
    Dasher& out = round == 0 ? player : bot;
    Dasher& left = round == 0 ? bot : player;
    out.Consume();
    EXPECT_FALSE(GunOf(out).FireEnabled()) << round;
    EXPECT_EQ(GunOf(out).PreparedBullet(), nullptr) << round;
    EXPECT_TRUE(BulletsOf(out).empty()) << round;
    EXPECT_TRUE(GunOf(left).FireEnabled()) << round << ": the result puts the other gun away";
    left.Decommission();
    Hub::Cleanup.Fire();
    Platform::Scene::Destroy(&battle.gameObject());
    Frames(1);
  }
}

// A throw still in the air when the level goes would land in the next one;
// a bullet held at a gun stays the gun's to return.
TEST_F(DuelEndsTest, CleanupEndsThrownBulletsAndLeavesHeldOnesToTheirGuns) {
  Dasher& shooter = Spawn(false, Vector3(0.f), 20);
  Bullet& thrown = Throw(&shooter, Vector3(0.f, 3.f, 0.f), Vector3(30.f, 0.f, 0.f), 2.f);
  Frames(2);
  ASSERT_TRUE(thrown.IsFlying());
  Battle::Gun& gun = GunOf(shooter);
  gun.EnableFire();
  Bullet* held = gun.PreparedBullet();
  ASSERT_NE(held, nullptr);
  Hub::Cleanup.Fire();
  EXPECT_FALSE(thrown.IsCommissioned());
  EXPECT_TRUE(held->IsCommissioned());
  EXPECT_EQ(gun.PreparedBullet(), held);
  // A fresh player in the next level is not hit by it.
  Dasher& fresh = Spawn(true, Vector3(30.f, 0.f, 0.f), 1);
  Seconds(16.f);
  EXPECT_TRUE(fresh.CanBeConsumed());
}

class LostDuelTest : public TestSupport::MatchWorld {
 protected:
  LostDuelTest() {
    subs.push_back(Hub::PlayerRewardCalculated.Subscribe([this](int r) { rewards.push_back(r); }));
    subs.push_back(Hub::GameOver.Subscribe([this](const auto& d) { reasons.push_back(d.Reason); }));
  }
  void StartMatch(int bots) {
    SetBotsCount(bots);
    LoadLevel();
    Hub::GameStarted.Fire();
  }
  std::vector<int> rewards;
  std::vector<GameOverReason> reasons;
  std::vector<Platform::Subscription> subs;
};

// Shot down, the player has no mass left: a lost duel pays from the mass it
// had when the duel began (0.5 a unit here) and says the duel was lost. The
// next match after the cleanup starts without that duel.
TEST_F(LostDuelTest, ALostDuelPaysFromTheMassAtItsStartAndSaysSo) {
  StartMatch(2);
  Player()->IncreaseMass(29);  // 30 at the duel's start
  Bots().front()->Consume();
  Hub::BattleStarted.Fire();
  EXPECT_EQ(progress->DuelStartMass(), 30);
  Player()->TakeDamage(12);  // what the duel's throws cost
  Player()->TakeDamage(18);  // shot down
  Seconds(1.5f);
  EXPECT_EQ(rewards, std::vector<int>{15});
  EXPECT_EQ(reasons, std::vector<GameOverReason>{GameOverReason::DuelLost});

  Teardown();
  rewards.clear();
  reasons.clear();
  StartMatch(2);
  EXPECT_EQ(progress->DuelStartMass(), -1);
  Player()->IncreaseMass(9);  // 10, eaten before any duel
  Player()->Consume();
  Seconds(1.5f);
  EXPECT_EQ(rewards, std::vector<int>{5});
  EXPECT_EQ(reasons, std::vector<GameOverReason>{GameOverReason::Consumed});
}

// The start gives the player its moment in every match, a restart's too:
// nobody can eat it for the protection, bots leave it alone a while longer.
TEST_F(LostDuelTest, EachMatchStartsWithThePlayersGrace) {
  progress->_startProtection = 3.f;
  progress->_botsNoticeAfter = 6.f;
  for (int match = 0; match < 2; ++match) {
    StartMatch(3);
    Dasher* player = Player();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsProtected()) << match;
    EXPECT_TRUE(player->IsUnnoticed()) << match;
    Seconds(3.05f);
    EXPECT_FALSE(player->IsProtected()) << match;
    EXPECT_TRUE(player->IsUnnoticed()) << match;
    Seconds(3.f);
    EXPECT_FALSE(player->IsUnnoticed()) << match;
    Teardown();
  }
}

// What the duel shows: each fan in its owner's look (the player's own, the
// rival's apart), copies across an edge included, and where a throw lands.
TEST_F(DuelEndsTest, TheFansTellThePlayersFromTheRivalsAndAThrowMarksItsLanding) {
  Arena(40.f);
  Controller();
  Dasher& player = Join(true, Vector3(18.5f, 0.f, 0.f), 20);
  Dasher& bot = Join(false, Vector3(-18.5f, 0.f, 3.f), 20);
  Frames(2);
  Hub::RequestToStartBattle.Fire();
  const auto* mine = player._gunFOVIndicator->GetComponent<Platform::MeshRenderer>();
  const auto* theirs = bot._gunFOVIndicator->GetComponent<Platform::MeshRenderer>();
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(mine->sharedMaterial(), theirs->sharedMaterial());
  EXPECT_NE(mine->sharedMaterial()->color(), theirs->sharedMaterial()->color());
  EXPECT_NE(mine->mesh(), theirs->mesh()) << "the outlines differ too";
  // The player's copy across the edge wears the player's look, the bot's the rival's.
  auto* playerCopy = dynamic_cast<ClosedSpace::FakeDasher*>(player.RealDasher()->GetNearestFakeFor(bot.Position()));
  auto* botCopy = dynamic_cast<ClosedSpace::FakeDasher*>(bot.RealDasher()->GetNearestFakeFor(player.Position()));
  ASSERT_NE(playerCopy, nullptr);
  ASSERT_NE(botCopy, nullptr);
  EXPECT_TRUE(playerCopy->_playerGunFOVIndicator->activeSelf());
  EXPECT_FALSE(playerCopy->_gunFOVIndicator->activeSelf());
  EXPECT_TRUE(botCopy->_gunFOVIndicator->activeSelf());
  EXPECT_FALSE(botCopy->_playerGunFOVIndicator->activeSelf());

  // The guns away (a gun would take the landed bullet back from the pool).
  Hub::LevelWin.Fire(Data::Gameplay::WinLevelData{});
  Bullet& thrown = Throw(&bot, Vector3(0.f, 3.f, -10.f), Vector3(6.f, 0.f, -10.f), 4.f);
  ASSERT_NE(thrown._landingMarker, nullptr);
  EXPECT_TRUE(thrown._landingMarker->activeSelf());
  for (int i = 0; i < 20; ++i) {
    const Vector3 mark = thrown._landingMarker->transform().position();
    EXPECT_NEAR(mark.x, 6.f, 0.05f) << i;
    EXPECT_NEAR(mark.z, -10.f, 0.05f) << i;
    Frames(1);
  }
  Seconds(3.f);
  EXPECT_FALSE(thrown.IsCommissioned());
  EXPECT_FALSE(thrown._landingMarker->activeInHierarchy());
}

}  // namespace
