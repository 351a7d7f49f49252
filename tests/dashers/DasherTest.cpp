/*
 * Checks how a dasher eats, gains and loses mass, moves, turns, bounces, announces itself and
 * leaves play. The tests spawn dashers in a simulated world, prepare them through setters or their
 * open fields, then either call a method directly or let frames pass, and compare the outcome.
 * Time moves on only where a test steps it or calls a fixed update by hand, so checks made right
 * after a call see its immediate effect. Signals from the shared hub are observed through handlers
 * tied to helper objects, and these must be subscribed before the action they are meant to record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "closed_space/FakeDasher.h"
#include "closed_space/RealDasher.h"
#include "dashers/BounceObstacle.h"
#include "dashers/Dasher.h"
#include "dashers/TowerTrail.h"
#include "dashers/control/PlayerDasherControl.h"
#include "dashers/tower/Tile.h"
#include "dashers/tower/TiledTower.h"
#include "framework/signals/Hub.h"
#include "platform/app/Haptics.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TrailRenderer.h"
#include "settings/SROptions.h"
#include "support/DasherWorld.h"
#include "support/TestFood.h"

using Dashers::Dasher;
using Data::Hub;
using Platform::Vector3;

namespace {

using TestSupport::TestFood;

// Adds edible test food and a removal counter to the shared dasher world. The counter starts at
// zero for every test, because GoogleTest builds a new fixture object for each one.
class DasherTest : public TestSupport::DasherWorld {
 protected:
  // Puts a piece of food with the given mass on a new object and returns its component by
  // reference, so a test can read its consumed count after the bite. The default place lies off
  // the origin, where many of the eaters here are spawned.
  TestFood& Food(int mass, const Vector3& pos = Vector3(3.f, 0.f, 3.f)) {
    auto& go = Make("Food");
    go.transform().SetPosition(pos);
    auto& f = go.AddComponent<TestFood>();
    f.mass = mass;
    return f;
  }
  int removed = 0;
  // Has to be called before the removal that is to be counted, and once per test: a second call
  // would add a second handler and count each removal twice.
  void CountRemovals() {
    Hub::DasherRemoved.Subscribe([this](Dasher*) { ++removed; }).AddTo(Make("Counter"));
  }
};

// Both directions are tried, as neither dasher may have an advantage from being the first to bite.
TEST_F(DasherTest, EqualMassesCannotEatEachOther) {
  Dasher& a = Spawn(false, Vector3(0.f), 10);
  Dasher& b = Spawn(false, Vector3(5.f, 0.f, 0.f), 10);
  a.TryToConsumeFood(&b);
  b.TryToConsumeFood(&a);
  EXPECT_TRUE(a.CanBeConsumed());
  EXPECT_TRUE(b.CanBeConsumed());
  EXPECT_EQ(a.Mass(), 10);
  EXPECT_EQ(b.Mass(), 10);
}

// At the mass limit nobody can grow apart, so there the one that runs into
// the other eats it; below the limit, and when neither closes faster, equals
// still never eat each other.
TEST_F(DasherTest, AtTheMassLimitTheOneRunningIntoTheOtherEatsIt) {
  // The runs are judged by how fast each dasher closes on the other. In the third case b stands
  // east of a: a runs diagonally and closes at about 0.71 of its speed, b comes straight west at
  // its full speed, so b is the one that eats. Running away closes at a negative rate, which is
  // why a wins the second case.
  const Vector3 east(1.f, 0.f, 0.f), west(-1.f, 0.f, 0.f), none(0.f);
  struct Case {
    const char* what;
    int mass;
    Vector3 aRuns, bRuns;  // zero: standing
    bool aEats, bEats;
  } cases[] = {
      {"a runs into b standing", 128, east, none, true, false},
      {"a catches b running away", 128, east, east, true, false},
      {"b runs at a faster than a at b", 128, Platform::SafeNormalize(Vector3(1.f, 0.f, 1.f)), west, false, true},
      {"head on, neither closes faster", 128, east, west, false, false},
      {"both standing", 128, none, none, false, false},
      {"one below the limit", 127, east, none, false, false},
  };
  for (const Case& c : cases) {
    Dasher& a = Spawn(false, Vector3(0.f), c.mass, false);
    Dasher& b = Spawn(false, Vector3(1.5f, 0.f, 0.f), c.mass, false);
    // The cases with mass 128 mean "at the limit" only as long as the spawned dasher's limit is
    // 128. A changed limit stops the test here instead of giving misleading results below.
    ASSERT_EQ(a._massLimit, 128);
    for (auto [d, run] : {std::pair{&a, c.aRuns}, std::pair{&b, c.bRuns}}) {
      // A zero run leaves the dasher without a direction or a started movement, which is what
      // standing means in these cases.
      if (glm::length(run) == 0.f) continue;
      d->ForceSetMoveDirection(run);
      d->StartMovement();
    }
    // Both answers are read before anyone bites, because a successful bite changes the state that
    // the second answer depends on.
    EXPECT_EQ(a.CanConsume(&b), c.aEats) << c.what;
    EXPECT_EQ(b.CanConsume(&a), c.bEats) << c.what;
    a.TryToConsumeFood(&b);
    b.TryToConsumeFood(&a);
    EXPECT_EQ(b.CanBeConsumed(), !c.aEats) << c.what;
    EXPECT_EQ(a.CanBeConsumed(), !c.bEats) << c.what;
    // The pair leaves play so that the next case starts with two dashers of its own at the same
    // spots.
    a.Decommission();
    b.Decommission();
  }
}

// Under its start grace the player cannot be eaten, by a dasher or through
// its copy; the grace ends on its time exactly, and a new life starts without one.
TEST_F(DasherTest, AProtectedDasherCannotBeEatenUntilItsTimeIsUp) {
  // The arena is 40 wide and wraps round, so the player at x = 19 also appears at 19 - 40 = -21,
  // two units from the bot at -19. Directly the two are 38 apart, which makes the copy the natural
  // target.
  Arena(40.f);
  Dasher& player = Spawn(true, Vector3(19.f, 0.f, 0.f), 3, false);
  Dasher& bot = Spawn(false, Vector3(-19.f, 0.f, 0.f), 10, false);
  Frames(2);
  auto* copy = dynamic_cast<Data::Contracts::IFood*>(player.RealDasher()->GetNearestFakeFor(bot.Position()));
  ASSERT_NE(copy, nullptr);
  const float now = Platform::Time::time();
  player.SetStartGrace(now + 0.5f, now + 0.5f);
  EXPECT_TRUE(player.IsProtected());
  EXPECT_FALSE(bot.CanConsume(&player));
  EXPECT_FALSE(bot.CanConsume(copy));
  bot.TryToConsumeFood(copy);
  // Still true under the grace: protection is answered by the eater's CanConsume and does not turn
  // the player into something already consumed.
  EXPECT_TRUE(player.CanBeConsumed());
  player.SetStartGrace(now, now);  // ends now: over
  EXPECT_FALSE(player.IsProtected());
  EXPECT_FALSE(player.IsUnnoticed());
  EXPECT_TRUE(bot.CanConsume(copy));
  // A grace this long is still running when the player leaves play, so one carried over into the
  // next life would be noticed below.
  player.SetStartGrace(now + 60.f, now + 60.f);
  player.Decommission();
  Dasher& again = Spawn(true, Vector3(0.f, 0.f, 5.f), 3, false);
  EXPECT_FALSE(again.IsProtected()) << "a new life has no grace until its match starts";
  EXPECT_FALSE(again.IsUnnoticed());
}

// Eating is heard: the player's dasher announces food and dashers it eats,
// a bot announces nothing.
TEST_F(DasherTest, ThePlayersBitesAreAnnouncedByKind) {
  // Both counters are captured by reference and set back to zero for each case, so a case sees
  // only its own signals. The expected pair also proves that eating a dasher is not announced as
  // food as well.
  int food = 0, dashers = 0;
  auto& spy = Make("Spy");
  Hub::CurrentPlayerConsumedFood.Subscribe([&] { ++food; }).AddTo(spy);
  Hub::CurrentPlayerConsumedDasher.Subscribe([&] { ++dashers; }).AddTo(spy);
  struct Case {
    const char* what;
    bool player;
    bool eatsDasher;
    int food, dashers;
  } cases[] = {
      {"the player eats food", true, false, 1, 0},
      {"the player eats a dasher", true, true, 0, 1},
      {"a bot eats food", false, false, 0, 0},
      {"a bot eats a dasher", false, true, 0, 0},
  };
  for (const Case& c : cases) {
    food = dashers = 0;
    Dasher& eater = Spawn(c.player, Vector3(0.f), 10, false);
    if (c.eatsDasher) {
      Dasher& victim = Spawn(false, Vector3(2.f, 0.f, 0.f), 3, false);
      eater.TryToConsumeFood(&victim);
      EXPECT_FALSE(victim.CanBeConsumed()) << c.what;
    } else {
      TestFood& bite = Food(2);
      eater.TryToConsumeFood(&bite);
      EXPECT_EQ(bite.consumed, 1) << c.what;
    }
    EXPECT_EQ(food, c.food) << c.what;
    EXPECT_EQ(dashers, c.dashers) << c.what;
    eater.Decommission();
  }
}

// The gain is about half the victim's tiles: 5 give 2 and 7 give 4, which fits rounding halves to
// the even number. A single tile still gives 1, where that rounding would give 0. In the last case
// 50 tiles would be worth 25, but only 100 - 99 = 1 fits below the limit.
TEST_F(DasherTest, GainFromAnEatenDasherFollowsItsTileCount) {
  struct Case {
    int eaterMass, limit, victimTiles, expectedMass;
  };
  const Case cases[] = {{20, 100, 5, 22}, {20, 100, 7, 24}, {20, 100, 1, 21}, {99, 100, 50, 100}};
  for (const Case& c : cases) {
    Dasher& eater = Spawn(false, Vector3(0.f), 1, false);
    eater._massLimit = c.limit;
    eater.SetScoreValue(c.eaterMass);
    Dasher& victim = Spawn(false, Vector3(6.f, 0.f, 0.f), c.victimTiles);
    ASSERT_EQ(victim.TowerSize(), c.victimTiles);
    // Measured right before the bite, so that the later comparison counts just the tiles this meal
    // added.
    int before = eater.TowerSize();
    eater.TryToConsumeFood(&victim);
    EXPECT_EQ(eater.Mass(), c.expectedMass) << c.victimTiles << " tiles";
    EXPECT_FALSE(victim.CanBeConsumed());
    // One tile flies over per unit gained.
    EXPECT_EQ(eater.TowerSize(), before + (c.expectedMass - c.eaterMass)) << c.victimTiles << " tiles";
    eater.Decommission();
    Frames(1);
  }
}

TEST_F(DasherTest, AlmostFullEaterTakesOnlyTheVictimsLowestTile) {
  Dasher& eater = Spawn(false, Vector3(0.f), 1, false);
  eater._massLimit = 100;
  eater.SetScoreValue(99);
  Dasher& victim = Spawn(false, Vector3(6.f, 0.f, 0.f), 50);
  // Taken before the bite, since the victim's tower does not outlast it unchanged. Tiles are held
  // top down, so the last one is the lowest.
  Vector3 lowest = victim.TiledTower()->Tiles().back()->TileTransform().position();
  eater.TryToConsumeFood(&victim);
  // The new tile enters at the bottom of the eater's stack and starts its
  // flight from the victim's lowest tile.
  const auto& tiles = eater.TiledTower()->Tiles();
  ASSERT_EQ(tiles.size(), 100u);
  EXPECT_TRUE(Platform::VectorEquals(tiles.back()->TileTransform().position(), lowest));
  EXPECT_EQ(eater.Mass(), 100);
}

// At the limit of 12 the food is used up although neither mass nor tower grows. Below it, food of
// mass 4 takes the mass from 6 to 10 while the tower goes from 6 to 7 tiles, so mass and tower
// size may differ after eating food.
TEST_F(DasherTest, FullDasherStillConsumesFoodWithoutGrowing) {
  Dasher& d = Spawn(false, Vector3(0.f), 1, false);
  d._massLimit = 12;
  d.SetScoreValue(12);
  SettleTowers();
  TestFood& food = Food(5);
  d.TryToConsumeFood(&food);
  EXPECT_EQ(food.consumed, 1);
  EXPECT_EQ(d.Mass(), 12);
  SettleTowers();
  EXPECT_EQ(d.TowerSize(), 12);

  // Below the limit any food gives its mass but flies one tile.
  d.SetScoreValue(6);
  // Lets the tower shrink to the new mass of 6 first, as the count of 7 at the end starts from
  // there.
  SettleTowers();
  TestFood& big = Food(4);
  d.TryToConsumeFood(&big);
  EXPECT_EQ(d.Mass(), 10);
  EXPECT_EQ(d.TowerSize(), 7);
}

TEST_F(DasherTest, EatingACopyEatsTheRealDasher) {
  CountRemovals();
  Dasher& big = Spawn(false, Vector3(0.f), 20);
  Dasher& small = Spawn(false, Vector3(10.f, 0.f, 0.f), 6);
  // A dasher has three copies in the wrapped arena. The middle one is picked here, and it reports
  // the mass of the real dasher and names it as its target.
  ASSERT_EQ(small.RealDasher()->Fakes().size(), 3u);
  auto* copy = dynamic_cast<ClosedSpace::FakeDasher*>(small.RealDasher()->Fakes()[1]);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Mass(), 6);
  EXPECT_EQ(copy->GetRealTarget(), &small);
  big.TryToConsumeFood(copy);
  // Half of the copy's six tiles, 3, are added to 20.
  EXPECT_EQ(big.Mass(), 23);
  EXPECT_FALSE(small.CanBeConsumed());
  EXPECT_FALSE(copy->CanBeConsumed());
  EXPECT_EQ(removed, 1);
  // A second bite at the same copy must change nothing: the real dasher is already gone, so there
  // is no second gain and no second removal signal.
  big.TryToConsumeFood(copy);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(big.Mass(), 23);
}

// Eaten through its copy across an edge, a dasher's tiles set off from that
// copy, beside the eater, not from its real place on the far side.
TEST_F(DasherTest, TilesOfADasherEatenThroughACopyFlyFromTheCopy) {
  Arena(40.f);
  Dasher& big = Spawn(false, Vector3(18.f, 0.f, 5.f), 20);
  Dasher& small = Spawn(false, Vector3(-18.f, 0.f, 5.f), 6);
  Frames(2);
  ClosedSpace::FakeDasher* copy = nullptr;
  // The copies are searched by place, not by index, so the test does not depend on their order.
  // The wanted one stands at -18 + 40 = 22, four units from the eater at 18, while the real dasher
  // is 36 units away.
  for (auto* fake : small.RealDasher()->Fakes())
    if (glm::distance(fake->Position(), Vector3(22.f, 0.f, 5.f)) < 1e-3f)
      copy = dynamic_cast<ClosedSpace::FakeDasher*>(fake);
  ASSERT_NE(copy, nullptr) << "the copy across the east edge";
  const int before = big.TowerSize();
  big.TryToConsumeFood(copy);
  ASSERT_GT(big.TowerSize(), before);
  const auto& tiles = big.TiledTower()->Tiles();
  // New tiles join at the end of the list, so those from the old size onwards are the ones in
  // flight. The tolerance of 1.5 allows for their spread around the copy and still rules out a
  // start at x = -18.
  for (std::size_t i = static_cast<std::size_t>(before); i < tiles.size(); ++i) {
    const Vector3 start = tiles[i]->TileTransform().position();
    EXPECT_NEAR(start.x, 22.f, 1.5f) << "tile " << i;
    EXPECT_NEAR(start.z, 5.f, 1.5f) << "tile " << i;
  }
}

// A chaser that picked a copy across the edge chases the real dasher: the
// copies keep no count of their own.
TEST_F(DasherTest, PursuersRegisteredThroughCopiesCountOnTheRealDasher) {
  Arena(40.f);
  Dasher& prey = Spawn(false, Vector3(18.f, 0.f, 18.f), 4);
  Dasher& first = Spawn(false, Vector3(-10.f, 0.f, 0.f), 9);
  Dasher& second = Spawn(false, Vector3(0.f, 0.f, -10.f), 9);
  Frames(2);
  const auto& copies = prey.RealDasher()->Fakes();
  ASSERT_EQ(copies.size(), 3u);
  auto* copyA = dynamic_cast<ClosedSpace::FakeDasher*>(copies[0]);
  auto* copyB = dynamic_cast<ClosedSpace::FakeDasher*>(copies[1]);
  ASSERT_NE(copyA, nullptr);
  ASSERT_NE(copyB, nullptr);
  EXPECT_EQ(copyA->GetRealTarget(), static_cast<Data::Contracts::ITargetable*>(&prey));

  copyA->AddDasherPursuer(&first);
  EXPECT_EQ(prey.CurrentDasherPursuers(), 1);
  // Pursuers are told apart by identity, so registering the same chaser twice leaves the count at
  // one.
  copyB->AddDasherPursuer(&first);  // the same chaser through another copy
  EXPECT_EQ(prey.CurrentDasherPursuers(), 1);
  prey.AddDasherPursuer(&second);
  EXPECT_EQ(prey.CurrentDasherPursuers(), 2);
  EXPECT_EQ(copyB->CurrentDasherPursuers(), 2);
  EXPECT_EQ(copyA->MaxDasherPursuers(), prey.MaxDasherPursuers());
  // Chasing does not make a dasher prey: the count belongs to the one being chased.
  EXPECT_EQ(first.CurrentDasherPursuers(), 0);
  // The chaser was registered through both copies, yet one removal through either of them is
  // enough, because there is a single record on the real dasher.
  copyB->RemoveDasherPursuer(&first);
  EXPECT_EQ(prey.CurrentDasherPursuers(), 1);
  EXPECT_EQ(copyA->CurrentDasherPursuers(), 1);
}

TEST_F(DasherTest, WithoutDasherConsumptionOnlyFoodIsEaten) {
  Dasher& big = Spawn(false, Vector3(0.f), 20);
  Dasher& small = Spawn(false, Vector3(10.f, 0.f, 0.f), 3);
  // The masses alone would allow the bite, 20 against 3, so only this switch can be what stops it.
  // Food is not affected and still adds its mass.
  big.CanConsumeDashers = false;
  big.TryToConsumeFood(&small);
  EXPECT_TRUE(small.CanBeConsumed());
  TestFood& food = Food(1);
  big.TryToConsumeFood(&food);
  EXPECT_EQ(food.consumed, 1);
  EXPECT_EQ(big.Mass(), 21);
}

TEST_F(DasherTest, DamagePastZeroConsumesOnce) {
  CountRemovals();
  int consumedSignals = 0;
  Hub::CurrentPlayerConsumed.Subscribe([&] { ++consumedSignals; }).AddTo(Make("Counter2"));
  Dasher& d = Spawn(true, Vector3(0.f), 4);
  // Ten damage on a mass of 4 stops at zero instead of going to -6, and reaching zero consumes the
  // dasher at once. The later damage and the direct Consume call meet a dasher already out of play
  // and must not announce it again.
  d.TakeDamage(10);
  EXPECT_EQ(d.Mass(), 0);
  EXPECT_FALSE(d.CanBeConsumed());
  EXPECT_FALSE(d.gameObject().activeSelf());
  d.TakeDamage(3);
  d.Consume();
  EXPECT_EQ(removed, 1);
  EXPECT_GE(consumedSignals, 1);
}

TEST_F(DasherTest, MassStaysWithinLimits) {
  Dasher& d = Spawn(false, Vector3(0.f), 5);
  // Both ends are held: 5 - 100 gives 0, and from there a huge gain gives exactly the limit.
  d.IncreaseMass(-100);
  EXPECT_EQ(d.Mass(), 0);
  d.IncreaseMass(100000);
  EXPECT_EQ(d.Mass(), d._massLimit);
}

TEST_F(DasherTest, PushAwayFadesToZeroWithinTwoSecondsOfMovement) {
  Dasher& d = Spawn(false, Vector3(0.f), 1);
  d._pushAwayFadeSpeed = 5.f;
  d.SetPushAwayForce(Vector3(1.f, 0.f, 0.f), 10.f);
  d.StartMovement();
  Seconds(1.f);
  // Fading by 5 per second, a force of 10 is down to 5 after one second. A step of 0.02 s takes
  // off 0.1, so the tolerance covers one step more or less.
  EXPECT_NEAR(d.PushAwayForce(), 5.f, 0.11f);
  Seconds(1.05f);
  // The force has to land on exactly zero and stay there. A fade without a lower bound would turn
  // it negative and pull the dasher back against the push.
  EXPECT_EQ(d.PushAwayForce(), 0.f);
  Seconds(0.5f);
  EXPECT_EQ(d.PushAwayForce(), 0.f);
}

TEST_F(DasherTest, VelocityIsRunDirectionTimesSpeedPlusPush) {
  Dasher& d = Spawn(false, Vector3(0.f), 1);
  d._interpolateDirection = false;
  // The height is dropped and the rest normalised, so (0, 5, -2) becomes (0, 0, -1).
  d.SetMovementDirection(Vector3(0.f, 5.f, -2.f));
  EXPECT_TRUE(Platform::VectorEquals(d.MovementDirection(), Vector3(0.f, 0.f, -1.f)));
  d.StartMovement();
  Frames(3);
  // The run direction follows at once, the facing turns by at most rate x dt per step.
  EXPECT_TRUE(Platform::VectorEquals(d.CurrentDirection(), Vector3(0.f, 0.f, -1.f)));
  Vector3 v = d._rigidbody->velocity();
  EXPECT_TRUE(Platform::VectorEquals(v, Vector3(0.f, 0.f, -9.f))) << v.x << ", " << v.y << ", " << v.z;
  // The push is added along its own direction, at the strength of that step.
  d.SetPushAwayForce(Vector3(2.f, 0.f, 0.f), 4.f);
  d.OnSystemFixedUpdate(0.02f);
  v = d._rigidbody->velocity();
  EXPECT_TRUE(Platform::VectorEquals(v, Vector3(4.f, 0.f, -9.f))) << v.x << ", " << v.y << ", " << v.z;
  // The step above moved with the full 4 and faded it afterwards. This one therefore uses 4 - 5 x
  // 0.02 = 3.9.
  d.OnSystemFixedUpdate(0.02f);  // faded by 5 per second
  v = d._rigidbody->velocity();
  EXPECT_TRUE(Platform::VectorEquals(v, Vector3(3.9f, 0.f, -9.f))) << v.x << ", " << v.y << ", " << v.z;
  d.StopMovement();
  EXPECT_EQ(d._rigidbody->velocity(), Vector3(0.f));
}

// The shipped dasher: top speed 9, its speed curve through (1, 1), (40, 0.85)
// and (128, 0.7) on straight segments, evaluated at the mass itself.
TEST_F(DasherTest, SpeedIsTopSpeedTimesTheShippedCurveAtTheMass) {
  Dasher& d = Spawn(false, Vector3(0.f), 1);
  d._interpolateDirection = false;
  d.ForceSetMoveDirection(Vector3(1.f, 0.f, 0.f));
  d.StartMovement();
  struct Case {
    int mass;
    float speed;
  };
  // Mass 20 lies 19/39 of the way along the first segment, giving a factor of about 0.927 and a
  // speed of about 8.34. Mass 84 is halfway between 40 and 128, so its factor is midway between
  // 0.85 and 0.7, and its speed is 6.975.
  for (Case c : {Case{1, 9.f}, Case{20, 9.f * (1.f - 0.15f * 19.f / 39.f)}, Case{40, 9.f * 0.85f},
                 Case{84, 9.f * 0.775f}, Case{128, 9.f * 0.7f}}) {
    d.SetScoreValue(c.mass);
    // The speed follows the mass as soon as it is set, whereas the body's velocity takes it over
    // with the next fixed step.
    EXPECT_NEAR(d.CurrentSpeed(), c.speed, 1e-4f) << "mass " << c.mass;
    d.OnSystemFixedUpdate(0.02f);
    EXPECT_NEAR(d._rigidbody->velocity().x, c.speed, 1e-4f) << "mass " << c.mass;
  }
}

// Mass, score, the dasher's own signal, then what only the player's dasher
// announces; each handler already sees the new mass.
TEST_F(DasherTest, AMassChangeFiresInItsOrder) {
  for (bool player : {false, true}) {
    SCOPED_TRACE(player ? "player" : "bot");
    Dasher& d = Spawn(player, Vector3(0.f), 4);
    std::vector<std::string> fired;
    auto& probe = Make("Order");
    Hub::DasherMassChanged.Subscribe([&](Dasher* who) { fired.push_back("mass " + std::to_string(who->Mass())); })
        .AddTo(probe);
    Hub::DasherScoreChanged.Subscribe([&](Dasher* who) { fired.push_back("score " + std::to_string(who->Mass())); })
        .AddTo(probe);
    d.MassChanged.Subscribe([&](int m) { fired.push_back("own " + std::to_string(m)); }).AddTo(probe);
    Hub::CurrentPlayerScoreChanged.Subscribe([&](int m) { fired.push_back("player " + std::to_string(m)); })
        .AddTo(probe);
    d.IncreaseMass(3);
    std::vector<std::string> expected = {"mass 7", "score 7", "own 7"};
    if (player) expected.push_back("player 7");
    EXPECT_EQ(fired, expected);
    // The handlers write to a list that ends with this pass of the loop, so their owner is
    // destroyed, and a frame is run, before the next pass changes a mass.
    Platform::Scene::Destroy(&probe);
    Frames(1);
  }
}

// Leaving play announces itself only once the dasher is out of the scene.
TEST_F(DasherTest, LeavingPlayFiresRemovedFoodRemovedTargetRemovedThenItsOwnSignal) {
  Dasher& d = Spawn(false, Vector3(0.f), 4);
  std::vector<std::string> fired;
  // Marks an entry when the dasher's object is still active at that moment. The plain names
  // expected below therefore prove both the order and that the object was switched off before the
  // first signal.
  auto note = [&](const char* what) {
    fired.push_back(std::string(what) + (d.gameObject().activeSelf() ? " active" : ""));
  };
  auto& probe = Make("Order");
  Hub::DasherRemoved.Subscribe([&](Dasher* who) { note(who == &d ? "dasher" : "another dasher"); }).AddTo(probe);
  Hub::FoodRemoved.Subscribe([&](Data::Contracts::IFood* f) { note(f == &d ? "food" : "other food"); }).AddTo(probe);
  Hub::TargetRemoved.Subscribe([&](Data::Contracts::ITargetable* t) { note(t == &d ? "target" : "other target"); })
      .AddTo(probe);
  d.OnDecommission.Subscribe([&] { note("own"); }).AddTo(probe);
  d.Decommission();
  EXPECT_EQ(fired, (std::vector<std::string>{"dasher", "food", "target", "own"}));
  EXPECT_FALSE(d.IsCommissioned());
  // Leaving play twice is allowed and silent: the list stays at four entries.
  d.Decommission();
  EXPECT_EQ(fired.size(), 4u);
}

TEST_F(DasherTest, FacingTurnsByAtMostRateTimesStep) {
  Dasher& d = Spawn(false, Vector3(0.f), 1);
  d._interpolateDirection = false;
  d.ForceSetMoveDirection(Vector3(0.f, 0.f, 1.f));
  d.transform().SetForward(Vector3(0.f, 0.f, 1.f));
  // A quarter turn is far more than one step can cover, so the limit on the rate is what decides
  // the result.
  d.SetMovementDirection(Vector3(1.f, 0.f, 0.f));
  d.StartMovement();
  Vector3 before = d.transform().forward();
  d.OnSystemFixedUpdate(0.02f);
  Vector3 after = d.transform().forward();
  // The step is along the chord: at most rate x dt, then normalised by the rotation.
  EXPECT_LE(glm::length(after - before), d.MoveDirInterpolationSpeed() * 0.02f + 1e-4f);
  EXPECT_GT(glm::length(after - before), 0.f);
}

// The level's cleanup reaches the trail before its dasher: the dasher's own
// drop then meets a trail that is already back in its pool.
TEST_F(DasherTest, ATrailReturnedByCleanupBeforeItsDasherServesItsNextOwnerInFull) {
  Dasher& first = Spawn(false, Vector3(0.f), 3);
  Dashers::TowerTrail* trail = first.Trail();
  ASSERT_NE(trail, nullptr);
  Hub::Cleanup.Fire();
  EXPECT_FALSE(trail->IsCommissioned());
  first.Decommission();
  EXPECT_FALSE(trail->IsCommissioned());
  // The dasher must not drop a trail that is no longer in play, or the pooled trail would carry
  // that state over to its next owner.
  EXPECT_FALSE(trail->IsDropped());

  Dasher& second = Spawn(false, Vector3(5.f, 0.f, 0.f), 3);
  ASSERT_EQ(second.Trail(), trail);  // the same pooled trail, handed out again
  const float lifeTime = trail->_trailRenderer->time;
  ASSERT_GT(lifeTime, 0.f);
  // Waits longer than the trail's own time, so that a delayed return left over from the first
  // owner would have taken the trail from the second by now.
  Seconds(lifeTime + 1.f);
  EXPECT_TRUE(trail->IsCommissioned());
  EXPECT_TRUE(trail->gameObject().activeSelf());
  EXPECT_EQ(trail->transform().parent(), second._trailPivot);
}

// Steered exactly (or almost exactly) backwards, a dasher turns round through
// a side, at its usual rate: neither stuck nor flipped in one step.
TEST_F(DasherTest, SteeredBackwardsItTurnsRoundThroughASide) {
  struct Case {
    bool interpolate;
    float degreesOff;  // how far the new direction is from the exact opposite
  };
  // The exact opposite is the hard case: blending (0, 0, 1) towards (0, 0, -1) gives no sideways
  // part, so a side has to be chosen. Half a degree off gives a sideways part of only about 0.009,
  // which must not end in a sudden flip either.
  for (Case c : {Case{true, 0.f}, Case{false, 0.f}, Case{true, 0.5f}, Case{false, 0.5f}}) {
    SCOPED_TRACE(testing::Message() << "interpolate " << c.interpolate << ", off by " << c.degreesOff);
    Dasher& d = Spawn(false, Vector3(0.f), 1);
    d._interpolateDirection = c.interpolate;
    d.ForceSetMoveDirection(Vector3(0.f, 0.f, 1.f));
    d.transform().SetForward(Vector3(0.f, 0.f, 1.f));
    d.StartMovement();
    const float off = glm::radians(c.degreesOff);
    const Vector3 back(std::sin(off), 0.f, -std::cos(off));
    d.SetMovementDirection(back);

    d.OnSystemFixedUpdate(0.02f);
    const float rate = d.MoveDirInterpolationSpeed();
    const Vector3 facing = d.transform().forward();
    // One step turns the facing by about rate x dt (a chord of that length,
    // normalised), as any other turn does.
    const float facingTurn = std::acos(glm::clamp(facing.z, -1.f, 1.f));
    EXPECT_GT(facingTurn, 0.7f * rate * 0.02f);
    EXPECT_LT(facingTurn, 1.1f * rate * 0.02f);
    // Without interpolation the run direction takes the new value at once, so a gradual turn can
    // only be measured when it is on.
    if (c.interpolate) {
      const float turned = glm::degrees(std::acos(glm::clamp(d.CurrentDirection().z, -1.f, 1.f)));
      EXPECT_GT(turned, 5.f);
      EXPECT_LT(turned, 60.f);
    }

    Seconds(1.f);
    EXPECT_GT(glm::dot(d.CurrentDirection(), back), 0.999f);
    EXPECT_GT(glm::dot(d.transform().forward(), back), 0.999f);
    EXPECT_GT(glm::dot(d._rigidbody->velocity(), back), 0.99f * d.CurrentSpeed());
    d.Decommission();
  }
}

TEST_F(DasherTest, BounceSendsAlongLeftAtMinusTenAndReflectsAtForty) {
  Dasher& d = Spawn(false, Vector3(0.f), 1);
  auto& obstacleGo = Make("Obstacle");
  auto& bounce = obstacleGo.AddComponent<Obstacles::BounceObstacle>();
  struct Case {
    float angle;
    bool sideways;
  };
  // At -10 degrees the dasher leaves along its own left, about (-0.98, 0, -0.17). At 40 degrees
  // its forward (0.64, 0, 0.77) is mirrored at the obstacle to (0.64, 0, -0.77).
  for (const Case& c : {Case{-10.f, true}, Case{40.f, false}}) {
    d.transform().SetRotation(Platform::Euler(0.f, c.angle, 0.f));
    Platform::Collision collision;
    collision.collider = d._colliders[0];
    collision.rigidbody = d._rigidbody;
    collision.contactCount = 1;
    collision.contacts[0].normal = Vector3(0.f, 0.f, 1.f);  // into the obstacle ahead
    bounce.OnCollisionEnter(collision);
    Vector3 f = d.transform().forward(), r = d.transform().right();
    Vector3 expected = c.sideways ? glm::normalize(Vector3(-r.x, 0.f, -r.z)) : glm::normalize(Vector3(f.x, 0.f, -f.z));
    // The wanted direction, the current one and the push all have to agree at once. If the current
    // direction lagged behind, the dasher would keep running into the obstacle while being pushed
    // off it.
    EXPECT_TRUE(Platform::VectorEquals(d.MovementDirection(), expected)) << c.angle;
    EXPECT_TRUE(Platform::VectorEquals(d.CurrentDirection(), expected)) << c.angle;
    EXPECT_TRUE(Platform::VectorEquals(d.PushAwayForceDir(), expected)) << c.angle;
    EXPECT_FLOAT_EQ(d.PushAwayForce(), 5.f);
  }
}

TEST_F(DasherTest, PlayerPulsesOnFoodAndAtMostOncePerDelayOnDamage) {
  Dasher& d = Spawn(true, Vector3(0.f), 30);
  int start = Platform::Haptics::pulseCount();
  TestFood& a = Food(1);
  TestFood& b = Food(1);
  d.TryToConsumeFood(&a);
  d.TryToConsumeFood(&b);
  // Both bites happen at the same moment and both pulse, so the delay between pulses does not
  // apply to eating.
  EXPECT_EQ(Platform::Haptics::pulseCount(), start + 2);
  // Ten tiles leave over a few frames: the removals pulse at most every 0.1 s.
  int beforeDamage = Platform::Haptics::pulseCount();
  d.TakeDamage(10);
  float t0 = Platform::Time::time();
  SettleTowers();
  float elapsed = Platform::Time::time() - t0;
  int pulses = Platform::Haptics::pulseCount() - beforeDamage;
  EXPECT_GE(pulses, 1);
  // One pulse can come at the very start and one more after each full delay: 0.35 s with a delay
  // of 0.1 s would allow 3 + 1 = 4.
  EXPECT_LE(pulses, static_cast<int>(elapsed / Dasher::_vibroDelay) + 1);

  Dasher& bot = Spawn(false, Vector3(9.f, 0.f, 0.f), 10);
  int botStart = Platform::Haptics::pulseCount();
  TestFood& c = Food(1);
  bot.TryToConsumeFood(&c);
  bot.TakeDamage(5);
  SettleTowers();
  EXPECT_EQ(Platform::Haptics::pulseCount(), botStart);
}

TEST_F(DasherTest, ControlWaitsForGameStartAndLevelWinStopsEveryone) {
  Dasher& player = Spawn(true, Vector3(0.f), 5);
  EXPECT_FALSE(player._selfPlayer->enabled());
  Hub::GameStarted.Fire();
  EXPECT_TRUE(player._selfPlayer->enabled());
  player.StartMovement();
  Frames(2);
  Hub::LevelWin.Fire(Data::Gameplay::WinLevelData{});
  EXPECT_FALSE(player.IsMovementStarted());
  EXPECT_FALSE(player._selfPlayer->enabled());
  // Winning also turns the player to face along negative z.
  EXPECT_TRUE(Platform::VectorEquals(player.transform().forward(), Vector3(0.f, 0.f, -1.f)));
  // The tower collapses after a second; the mass stays.
  Seconds(0.9f);
  EXPECT_EQ(player.TowerSize(), 5);
  Seconds(1.5f);
  EXPECT_EQ(player.TowerSize(), 0);
  EXPECT_EQ(player.Mass(), 5);
}

TEST_F(DasherTest, TuningPanelOverridesSpeedAndFollowsChanges) {
  SROptions::SetPanelEnabled(true);
  // Set before the dashers spawn, to show that values already in the panel are taken over. The
  // changes further down show that living dashers follow too.
  SROptions::Current().SetMaxMoveSpeed(4.f);
  SROptions::Current().SetDirInterpolationSpeed(7.f);
  SROptions::Current().SetInterpolatePlayerDir(true);
  Dasher& player = Spawn(true, Vector3(0.f), 1);
  Dasher& bot = Spawn(false, Vector3(5.f, 0.f, 0.f), 1);
  EXPECT_FLOAT_EQ(player._maxSpeed, 4.f);
  EXPECT_FLOAT_EQ(bot._maxSpeed, 4.f);
  EXPECT_FLOAT_EQ(player._minDirInterpolationSpeed, 7.f);
  EXPECT_FLOAT_EQ(player.MoveDirInterpolationSpeed(), 7.f);
  // The top speed applies to both dashers, but the turning rate and the interpolation switch reach
  // only the player's.
  EXPECT_NE(bot._minDirInterpolationSpeed, 7.f);
  SROptions::Current().SetMaxMoveSpeed(6.f);
  EXPECT_FLOAT_EQ(player._maxSpeed, 6.f);
  EXPECT_FLOAT_EQ(bot._maxSpeed, 6.f);
  SROptions::Current().SetInterpolatePlayerDir(false);
  EXPECT_FALSE(player._interpolateDirection);
  EXPECT_TRUE(bot._interpolateDirection);
}

TEST_F(DasherTest, WithThePanelOffTemplateValuesStay) {
  // The panel is not switched off here, so the test relies on it being off when a test starts.
  // Neither the value set before the spawn nor the one set after it may reach the dasher.
  SROptions::Current().SetMaxMoveSpeed(4.f);
  Dasher& bot = Spawn(false, Vector3(0.f), 1);
  float templateSpeed = bot._maxSpeed;
  EXPECT_NE(templateSpeed, 4.f);
  SROptions::Current().SetMaxMoveSpeed(2.f);
  EXPECT_EQ(bot._maxSpeed, templateSpeed);
}

}  // namespace
