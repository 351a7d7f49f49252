/*
 * Runs a gun in a simulated battle world and checks when it shoots, where it aims and what a shot
 * costs. A test spawns a shooter and usually a target, gives the gun its target, enables fire and
 * lets frames pass. Enabling prepares a held bullet, and a throw empties the gun, takes mass from
 * the shooter and later takes mass from whoever is hit. Shots are therefore mostly read from the
 * two masses. Where the delay would only get in the way, a test calls Fire itself soon after
 * enabling.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dashers/tower/Leader.h"
#include "framework/signals/Hub.h"
#include "match/BattleWorld.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Time.h"
#include "platform/render/Animator.h"
#include "settings/SROptions.h"

using Battle::Bullet;
using Battle::Gun;
using Dashers::Dasher;
using Platform::Vector3;

namespace {

class GunTest : public BattleTests::BattleWorld {};

TEST_F(GunTest, CanShootWithinTenUnitsAndSeventyDegreesOfTheRunDirection) {
  // The failing cases each break one limit only: 10.5 units is too far but straight ahead, 75
  // degrees is near enough but too wide.
  struct Case {
    float degrees, distance;
    bool expected;
  };
  const Case cases[] = {{60.f, 9.f, true}, {-60.f, 9.f, true}, {0.f, 10.5f, false}, {75.f, 9.f, false}};
  Dasher& d = Spawn(false, Vector3(3.f, 0.f, 3.f), 5);
  // Facing +x: the cone turns with the dasher.
  d.Transform().SetForward(Vector3(1.f, 0.f, 0.f));
  Gun& gun = GunOf(d);
  for (const Case& c : cases) {
    const float r = c.degrees * Platform::Mathf::Deg2Rad;
    // With the dasher facing +x, 0 degrees lies along (1, 0, 0), and the sign of the angle picks
    // the side. The offset starts at the dasher, which stands away from the origin, so a gun that
    // measured from the world's centre would fail.
    const Vector3 target = d.Position() + Vector3(std::cos(r), 0.f, -std::sin(r)) * c.distance;
    EXPECT_EQ(gun.CanShoot(target), c.expected) << c.degrees << " degrees, " << c.distance << " units";
  }
}

TEST_F(GunTest, ShotsComeMoreThanTheDelayAfterEnablingAndApart) {
  Dasher& shooter = Spawn(false, Vector3(0.f), 20);
  Dasher& target = Spawn(false, Vector3(0.f, 0.f, 5.f), 20);
  SetSpeed(target, 0.f);
  // The shooter's mass changes only when it pays for a throw here, since nobody shoots back, so
  // the times of its changes are the times of its shots.
  std::vector<float> shots;
  shooter.MassChanged.Subscribe([&](int) { shots.push_back(Platform::Time::time()); }).AddTo(Make("Spy"));
  Gun& gun = GunOf(shooter);
  gun.SetTarget(&target);
  const float enabledAt = Platform::Time::time();
  gun.EnableFire();
  // Three delays of at most 1 + 2/60 s end by 3.1 s, which leaves the third bullet its half second
  // of flight before the masses are read.
  Seconds(3.6f);
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_GT(shots[0] - enabledAt, 1.f);
  EXPECT_LT(shots[0] - enabledAt, 1.f + 2.f / 60.f);
  for (std::size_t i = 1; i < shots.size(); ++i) {
    EXPECT_GT(shots[i] - shots[i - 1], 1.f) << i;
    EXPECT_LT(shots[i] - shots[i - 1], 1.f + 2.f / 60.f) << i;
  }
  EXPECT_EQ(shooter.Mass(), 17);
  EXPECT_EQ(target.Mass(), 20 - 3 * Damage()) << "every shot hits a target that stands still";
}

// No device is open in tests: the mixer keeps every effect asked of it.
TEST_F(GunTest, EachThrowAndEachHitIsHeard) {
  Dasher& shooter = Spawn(false, Vector3(0.f), 20);
  Dasher& target = Spawn(false, Vector3(0.f, 0.f, 5.f), 20);
  SetSpeed(target, 0.f);
  Gun& gun = GunOf(shooter);
  gun.SetTarget(&target);
  // Effects pile up in the mixer, so the counts are compared with what it already held.
  const int before = Platform::Audio::mixer().activeEffects();
  gun.EnableFire();
  // The first throw comes between 1 and 1.034 s after enabling, so 1.05 s holds the throw but not
  // yet its hit.
  Seconds(1.05f);
  ASSERT_EQ(shooter.Mass(), 19) << "one throw";
  EXPECT_EQ(Platform::Audio::mixer().activeEffects(), before + 1) << "the throw";
  // At 1.65 s the half-second flight is over, and the second throw, due after 2 s, has not been
  // made.
  Seconds(0.6f);
  ASSERT_EQ(target.Mass(), 20 - Damage()) << "one hit";
  EXPECT_EQ(Platform::Audio::mixer().activeEffects(), before + 2) << "the throw and the hit";
}

// A gun that leads a share of the run aims that share of the way ahead (a
// gentle level's bot throws at where the player is).
TEST_F(GunTest, AimsThreeUnitsAheadOfATargetRunningAtSixForAHalfSecondFlight) {
  // aimX is the expected landing x for a target at x = 2: speed 6 for 0.5 s is 3 units, times the
  // lead. A lead of 0.5 gives 2 + 1.5 = 3.5, and a target that stands still keeps 2 whatever the
  // lead.
  struct Case {
    bool running;
    float lead;
    float aimX;
  };
  for (const Case c : {Case{true, 1.f, 5.f}, Case{false, 1.f, 2.f}, Case{true, 0.5f, 3.5f}, Case{true, 0.f, 2.f}}) {
    Dasher& shooter = Spawn(false, Vector3(0.f), 10);
    Dasher& target = Spawn(false, Vector3(2.f, 0.f, 6.f), 10);
    SetSpeed(target, 6.f);
    target.Transform().SetForward(Vector3(1.f, 0.f, 0.f));
    target.ForceSetMoveDirection(Vector3(1.f, 0.f, 0.f));  // a pooled dasher may bring another way to run
    if (c.running) target.StartMovement();
    Gun& gun = GunOf(shooter);
    gun.SetTarget(&target);
    gun.SetLead(c.lead);
    gun.EnableFire();
    Frames(1);
    Bullet* bullet = gun.PreparedBullet();
    ASSERT_NE(bullet, nullptr);
    const Vector3 from = bullet->transform().position();
    const Vector3 at = target.Position();
    // Only one frame has passed since enabling, well short of the delay, so this is the gun's
    // first throw and the prepared bullet is the one that flies.
    gun.Fire(at, target.Transform().forward());
    const auto& f = bullet->Flight();
    const Vector3 aim = from + f.dir * f.distanceXZ;
    // The target may have run on during that frame, so only the lead, aimX - 2, is added to where
    // it is now.
    EXPECT_NEAR(aim.x, at.x + c.aimX - 2.f, 1e-3f) << c.running << " lead " << c.lead;
    EXPECT_NEAR(aim.z, 6.f, 1e-3f) << c.running;
    EXPECT_NEAR(f.destY, 0.f, 1e-4f);
    // The speed covers the slanted line from the gun's height down to the ground in the half
    // second, not just the distance along the ground.
    EXPECT_NEAR(bullet->Speed(), glm::length(Vector3(aim.x, 0.f, 6.f) - from) / 0.5f, 1e-3f);
    EXPECT_EQ(gun.PreparedBullet(), nullptr);
    EXPECT_EQ(shooter.Mass(), 9);
    gun.DisableFire();
    gun.SetLead(1.f);  // pooled: the next case's gun may be this one
    shooter.Decommission();
    target.Decommission();
    // Forty frames are about 0.67 s, enough for the thrown bullet to finish its flight before the
    // next case spawns its dashers.
    Frames(40);
  }
}

// Near an edge the rival's copy across it is the one in front of the gun: a
// gun that looked at the real dasher, far behind on the other side, would
// hold its fire while the player sees the rival right there.
TEST_F(GunTest, ShootsAtTheNearerCopyAcrossTheEdge) {
  // An arena 40 wide has its edges at x = -20 and 20. The target at 19 gets its copy at 19 - 40 =
  // -21, about 4.1 units from the shooter, while the real one is 36 units away and behind it.
  Arena(40.f);
  Dasher& shooter = Spawn(false, Vector3(-17.f, 0.f, 0.f), 20);
  shooter.Transform().SetForward(Vector3(-1.f, 0.f, 0.f));
  Dasher& target = Spawn(false, Vector3(19.f, 0.f, 1.f), 20);
  SetSpeed(target, 0.f);
  Frames(2);
  ASSERT_NE(target.GetNearestFakeFor(shooter.Position()), nullptr) << "the copy stands at x = -21";
  Gun& gun = GunOf(shooter);
  gun.SetTarget(&target);
  gun.EnableFire();
  Seconds(1.1f);
  ASSERT_EQ(shooter.Mass(), 19) << "one throw at the copy four units ahead";
  const std::vector<Bullet*> thrown = Live<Bullet>();
  ASSERT_EQ(thrown.size(), 1u);
  const auto& f = thrown[0]->Flight();
  // The bullet is already in the air, so only the distance it has left is added to its present
  // position to find the landing point.
  const Vector3 aim = thrown[0]->transform().position() + f.dir * (f.distanceXZ - f.passedDistance);
  EXPECT_LT(aim.x, -20.f) << "aimed through the edge, not back across the arena";
  EXPECT_LT(f.distanceXZ, 6.f);
  Seconds(1.f);
  EXPECT_EQ(target.Mass(), 20 - Damage()) << "the hit on the copy is the real dasher's";
}

TEST_F(GunTest, TheHeldBulletRidesTheFigureAndTheNextOneComesHalfADelayAfterAShot) {
  Dasher& shooter = Spawn(false, Vector3(0.f), 10);
  Dasher& target = Spawn(false, Vector3(0.f, 0.f, 6.f), 10);
  Gun& gun = GunOf(shooter);
  gun.SetTarget(&target);
  gun.EnableFire();
  Bullet* held = gun.PreparedBullet();
  ASSERT_NE(held, nullptr);
  // Held, the bullet sleeps; it is moved by the gun until it is thrown.
  EXPECT_TRUE(held->IsAsleep());
  shooter.Transform().SetPosition(Vector3(1.f, 0.f, -2.f));
  Frames(1);
  EXPECT_LT(glm::length(held->transform().position() - gun._firePoint->position()), 1e-4f);
  EXPECT_GT(held->transform().position().y, 1.f);

  const int throwTrigger = Platform::Animator::StringToHash("Throw");
  EXPECT_FALSE(shooter.Leader()->_animator->IsTriggerSet(throwTrigger));
  gun.Fire(target.Position(), target.Transform().forward());
  EXPECT_TRUE(shooter.Leader()->_animator->IsTriggerSet(throwTrigger)) << "the figure throws";
  // Half of the one-second delay is 0.5 s: the gun is still empty at 0.4 s and holds a bullet
  // again at 0.55 s.
  Seconds(0.4f);
  EXPECT_EQ(gun.PreparedBullet(), nullptr);
  Seconds(0.15f);
  EXPECT_NE(gun.PreparedBullet(), nullptr);
}

// The shot costs one unit, which is the whole mass of this shooter, so paying for it takes the
// owner out of play. The removal must be signalled exactly once.
TEST_F(GunTest, ADasherOfMassOneIsConsumedByItsOwnShot) {
  Dasher& shooter = Spawn(false, Vector3(0.f), 1);
  Dasher& target = Spawn(true, Vector3(0.f, 0.f, 6.f), 10);
  int removed = 0;
  Data::Hub::DasherRemoved.Subscribe([&](Dasher* d) { removed += d == &shooter; }).AddTo(Make("Spy"));
  Gun& gun = GunOf(shooter);
  gun.SetTarget(&target);
  gun.EnableFire();
  Seconds(1.1f);
  EXPECT_FALSE(shooter.CanBeConsumed());
  EXPECT_EQ(removed, 1);
  EXPECT_FALSE(gun.FireEnabled()) << "the gun goes off with its owner";
  // The thrown bullet still lands its hit; no new one is prepared.
  Seconds(1.5f);
  // The target pays for the one bullet that was thrown, though its owner was gone before it
  // landed.
  EXPECT_EQ(target.Mass(), 10 - Damage());
  EXPECT_TRUE(Live<Bullet>().empty());
}

// A target gone from play draws no fire: a gun that kept shooting at the
// place of an eaten player would shoot its own owner down.
TEST_F(GunTest, HoldsFireAtATargetThatCannotBeConsumed) {
  Dasher& shooter = Spawn(false, Vector3(0.f), 3);
  Dasher& target = Spawn(true, Vector3(0.f, 0.f, 6.f), 10);
  Gun& gun = GunOf(shooter);
  gun.SetTarget(&target);
  gun.EnableFire();
  target.Consume();
  // In 2.5 s a gun that kept firing would have thrown twice and left its owner with mass 1.
  Seconds(2.5f);
  EXPECT_EQ(shooter.Mass(), 3);
  EXPECT_TRUE(shooter.CanBeConsumed());
}

TEST_F(GunTest, EnablingShowsTheFieldOfViewOnTheOwnerAndItsCopiesAndDisablingHidesIt) {
  Dasher& shooter = Spawn(false, Vector3(0.f), 5);
  Gun& gun = GunOf(shooter);
  EXPECT_FALSE(shooter._gunFOVIndicator->activeSelf());
  gun.EnableFire();
  EXPECT_TRUE(shooter._gunFOVIndicator->activeSelf());
  // No frame has run since enabling: the bullet is prepared inside EnableFire.
  ASSERT_EQ(Live<Bullet>().size(), 1u);
  gun.DisableFire();
  EXPECT_FALSE(shooter._gunFOVIndicator->activeSelf());
  EXPECT_TRUE(Live<Bullet>().empty()) << "the held bullet goes back";
  EXPECT_EQ(gun.PreparedBullet(), nullptr);
}

TEST_F(GunTest, FollowsTheTuningOptionsWhileThePanelIsEnabled) {
  // The options are changed again after the dashers are spawned, to show that the gun reads them
  // as it goes and does not keep the values it started with.
  SROptions::SetPanelEnabled(true);
  SROptions& o = SROptions::Current();
  o.SetShootCost(2);
  o.SetShootingRange(12.f);
  o.SetShootingAngle(90.f);
  o.SetShootDelay(2.f);
  o.SetShootDamage(3);
  Dasher& shooter = Spawn(false, Vector3(0.f), 20);
  Dasher& target = Spawn(false, Vector3(0.f, 0.f, 11.f), 20);
  SetSpeed(target, 0.f);
  Gun& gun = GunOf(shooter);
  EXPECT_FLOAT_EQ(gun.HalfAngle(), 45.f);
  EXPECT_TRUE(gun.CanShoot(Vector3(0.f, 0.f, 11.5f)));
  o.SetShootingAngle(60.f);
  EXPECT_FLOAT_EQ(gun.HalfAngle(), 30.f);
  // At a range of 10 the target's place, 11 units ahead, is out of reach; the range goes back to
  // 12 below so that the gun can shoot it.
  o.SetShootingRange(10.f);
  EXPECT_FALSE(gun.CanShoot(Vector3(0.f, 0.f, 11.f)));
  o.SetShootingRange(12.f);
  EXPECT_FLOAT_EQ(gun.ShootDelay(), 2.f);
  o.SetShootDelay(2.5f);
  o.SetShootCost(4);
  gun.SetTarget(&target);
  gun.EnableFire();
  // A gun that had kept the earlier delay of 2 s would have shot by now.
  Seconds(2.3f);
  EXPECT_EQ(shooter.Mass(), 20) << "the delay is 2.5 s";
  Seconds(0.4f);
  // One throw at the later cost: 20 - 4. The earlier cost of 2 would leave 18.
  EXPECT_EQ(shooter.Mass(), 16);
  Seconds(0.6f);
  EXPECT_EQ(target.Mass(), 17) << "a hit takes the tuned damage";
  // The switch is static and outlives this test, while other tests count on a throw costing one
  // unit.
  SROptions::SetPanelEnabled(false);
}

}  // namespace
