/*
 * Drives the battle controller as a match does, through Hub signals, and reads the result from the
 * duellists' flags and guns. Join announces a dasher, RequestToStartBattle pairs the player with a
 * remaining bot, and LevelWin, GameOver or Cleanup ends the battle. The controller is created
 * before anyone joins, because it learns of dashers from those announcements. Spies are
 * subscriptions tied to a scene object.
 */
#include <gtest/gtest.h>

#include "ai/AIControlledDasher.h"
#include "ai/AISettingsBlock.h"
#include "framework/signals/Hub.h"
#include "match/BattleWorld.h"
#include "platform/core/GameObject.h"

using Battle::BattleController;
using Battle::Bullet;
using Battle::Gun;
using Dashers::Dasher;
using Data::Hub;
using Platform::Vector3;

namespace {

class BattleControllerTest : public BattleTests::BattleWorld {
 protected:
  void CountBattleStarts() {
    Hub::BattleStarted.Subscribe([this] { ++battleStarts; }).AddTo(Make("Spy"));
  }
  int battleStarts = 0;
};

TEST_F(BattleControllerTest, TheDuelIsAgainstTheBotLeftAndNeitherCanEatTheOther) {
  BattleController& battle = Controller();
  CountBattleStarts();
  Dasher& bot1 = Join(false, Vector3(-6.f, 0.f, 0.f), 5);
  Dasher& player = Join(true, Vector3(0.f), 5);
  Dasher& bot2 = Join(false, Vector3(0.f, 0.f, 6.f), 5);
  // Eaten before the request, so the duel has to choose bot2 although bot1 joined first.
  bot1.Consume();
  ASSERT_EQ(battle.OpponentDashers().size(), 1u);
  Hub::RequestToStartBattle.Fire();
  EXPECT_EQ(battleStarts, 1);
  EXPECT_EQ(battle.Opponent(), &bot2);
  EXPECT_FALSE(player.CanConsumeDashers);
  EXPECT_FALSE(bot2.CanConsumeDashers);
  EXPECT_EQ(GunOf(player).Target(), &bot2);
  EXPECT_EQ(GunOf(bot2).Target(), &player);
  EXPECT_TRUE(GunOf(player).FireEnabled());
  EXPECT_TRUE(GunOf(bot2).FireEnabled());
  EXPECT_TRUE(player._gunFOVIndicator->activeSelf());
  EXPECT_TRUE(bot2._gunFOVIndicator->activeSelf());
  // A heavier duellist still cannot eat the other.
  player.SetScoreValue(30);
  // At 30 against 5 the player outweighs the bot six times, so the refusal comes from
  // CanConsumeDashers and not from mass.
  player.TryToConsumeFood(&bot2);
  EXPECT_TRUE(bot2.CanBeConsumed());
}

// The request arrives while the last bot is being eaten (it is still listed
// but can no longer be consumed).
TEST_F(BattleControllerTest, NoDuelIsSetUpWhenTheLastBotIsBeingConsumedButBattleStartedStillFires) {
  // Subscribed before the controller exists: with handlers run in subscription order, the request
  // goes out before the controller can drop the bot from its list.
  Hub::DasherRemoved
      .Subscribe([](Dasher* d) {
        if (!d->IsControlledByPlayer()) Hub::RequestToStartBattle.Fire();
      })
      .AddTo(Make("Progress"));
  BattleController& battle = Controller();
  CountBattleStarts();
  Dasher& player = Join(true, Vector3(0.f), 5);
  Dasher& bot = Join(false, Vector3(0.f, 0.f, 6.f), 5);
  bot.Consume();
  EXPECT_EQ(battleStarts, 1);
  EXPECT_TRUE(battle.BattleStarted());
  // A started battle does not imply an opponent, so code that reads Opponent() after BattleStarted
  // has to allow for null.
  EXPECT_EQ(battle.Opponent(), nullptr);
  EXPECT_TRUE(player.CanConsumeDashers);
  EXPECT_FALSE(GunOf(player).FireEnabled());
  EXPECT_FALSE(player._gunFOVIndicator->activeSelf());
  EXPECT_TRUE(Live<Bullet>().empty());
}

TEST_F(BattleControllerTest, TheGunsGoOffWhenTheMatchEnds) {
  // Round 0 ends in a win and round 1 in a loss; the round number is printed with a failure.
  for (int end = 0; end < 2; ++end) {
    BattleController& battle = Controller();
    Dasher& player = Join(true, Vector3(0.f), 20);
    Dasher& bot = Join(false, Vector3(0.f, 0.f, 6.f), 20);
    Hub::RequestToStartBattle.Fire();
    Seconds(1.6f);
    // Lost mass proves that bullets were really flying; otherwise the checks below could pass on
    // guns that never fired.
    ASSERT_LT(player.Mass(), 20) << "the duel is on";
    if (end == 0)
      Hub::LevelWin.Fire(Data::Gameplay::WinLevelData{});
    else
      Hub::GameOver.Fire(Data::Gameplay::GameOverData{});
    EXPECT_FALSE(battle.BattleStarted());
    for (Dasher* d : {&player, &bot}) {
      EXPECT_FALSE(GunOf(*d).FireEnabled()) << end;
      EXPECT_EQ(GunOf(*d).PreparedBullet(), nullptr) << end;
      EXPECT_FALSE(d->_gunFOVIndicator->activeSelf()) << end;
    }
    Seconds(1.f);  // bullets in the air come down
    // Sampled after that second because a bullet thrown before the end may still take mass. From
    // here on nothing may change.
    const int playerMass = player.Mass(), botMass = bot.Mass();
    Seconds(3.f);
    EXPECT_EQ(player.Mass(), playerMass) << end;
    EXPECT_EQ(bot.Mass(), botMass) << end;
    EXPECT_TRUE(Live<Bullet>().empty()) << end;
    player.Decommission();
    bot.Decommission();
    Hub::Cleanup.Fire();
    // The next round makes its own controller; leaving this one would have two of them answering
    // the same signals.
    Platform::Scene::Destroy(&battle.gameObject());
    Frames(1);
  }
}

TEST_F(BattleControllerTest, CleanupForgetsTheBotsAndTheBattle) {
  BattleController& battle = Controller();
  Join(true, Vector3(0.f), 5);
  Join(false, Vector3(0.f, 0.f, 6.f), 5);
  Hub::RequestToStartBattle.Fire();
  ASSERT_TRUE(battle.BattleStarted());
  Hub::Cleanup.Fire();
  EXPECT_TRUE(battle.OpponentDashers().empty());
  EXPECT_FALSE(battle.BattleStarted());
}

// The rival's gun leads the player's run by the share its level gave the
// bot, in each duel anew; the player's gun always leads fully.
TEST_F(BattleControllerTest, TheRivalsGunLeadsAsItsLevelSaysAndThePlayersFully) {
  Controller();
  // Full lead comes before none, so a value left over from the previous duel would show up as 1
  // instead of 0.
  for (float lead : {0.25f, 1.f, 0.f}) {
    Dasher& player = Join(true, Vector3(0.f), 5);
    Dasher& bot = Join(false, Vector3(0.f, 0.f, 6.f), 5);
    auto* brain = dynamic_cast<AI::AIControlledDasher*>(bot._ai);
    ASSERT_NE(brain, nullptr);
    AI::AISettingsBlock level;
    level.AimLead = lead;
    // Applied before the request, since the gun gets its lead when the duel is set up.
    brain->ApplySettings(level);
    Hub::RequestToStartBattle.Fire();
    EXPECT_FLOAT_EQ(GunOf(bot).Lead(), lead);
    EXPECT_FLOAT_EQ(GunOf(player).Lead(), 1.f);
    Hub::Cleanup.Fire();
    player.Decommission();
    bot.Decommission();
    Frames(1);
  }
}

}  // namespace
