#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "closed_space/FakeObject.h"
#include "closed_space/RealBullet.h"
#include "closed_space/TeleporterTarget.h"
#include "framework/signals/Hub.h"
#include "match/BattleWorld.h"

using Battle::Bullet;
using Dashers::Dasher;
using Platform::Vector3;
using Presentation::ParticleEffect;

namespace {

class BulletTest : public BattleTests::BattleWorld {};

TEST_F(BulletTest, AMissComesDownAndEndsOnTheGroundWithItsEffect) {
  // The path is sqrt(2 * 2 + 3 * 3 + 8 * 8), about 8.8 units, and takes about 0.73 seconds at
  // speed 12: still flying at 0.4, down by 0.9.
  Bullet& b = Throw(nullptr, Vector3(0.f, 3.f, 0.f), Vector3(2.f, 0.f, 8.f), 12.f);
  EXPECT_TRUE(Live<ParticleEffect>().empty());
  Seconds(0.4f);
  EXPECT_TRUE(b.IsCommissioned()) << "still in the air";
  EXPECT_GT(b.transform().position().y, 0.f);
  Seconds(0.5f);
  EXPECT_FALSE(b.IsCommissioned());
  auto effects = Live<ParticleEffect>();
  // Copies parked out of play (no arena here) get no effect.
  ASSERT_EQ(effects.size(), 1u);
  const Vector3 at = effects[0]->transform().position();
  EXPECT_NEAR(at.x, 2.f, 0.3f);
  EXPECT_NEAR(at.z, 8.f, 0.5f);
  EXPECT_NEAR(at.y, 0.f, 0.3f);
}

TEST_F(BulletTest, PassesThroughItsOwnShooterAndHitsAnyOtherDasher) {
  struct Case {
    bool ownerIsTheDasherInTheWay;
    int massAfter;
    bool endsAtTheDasher;
  };
  for (const Case c : {Case{true, 6, false}, Case{false, 6 - Damage(), true}}) {
    Dasher& inTheWay = Spawn(false, Vector3(0.f), 6);
    // Stands off the line of fire and serves only as the owner in the second case.
    Dasher& other = Spawn(false, Vector3(8.f, 0.f, -8.f), 6);
    // About 6.1 units at speed 8 take 0.76 seconds. The dasher at the middle is passed after about
    // 0.38, so a bullet that goes through is still flying at 0.45 and down at 0.95.
    Bullet& b =
        Throw(c.ownerIsTheDasherInTheWay ? &inTheWay : &other, Vector3(0.f, 1.f, -3.f), Vector3(0.f, 0.f, 3.f), 8.f);
    Seconds(0.45f);  // past the dasher, not yet down
    EXPECT_EQ(inTheWay.Mass(), c.massAfter) << c.ownerIsTheDasherInTheWay;
    EXPECT_EQ(b.IsCommissioned(), !c.endsAtTheDasher) << c.ownerIsTheDasherInTheWay;
    Seconds(0.5f);
    EXPECT_FALSE(b.IsCommissioned());
    inTheWay.Decommission();
    other.Decommission();
  }
}

TEST_F(BulletTest, KillsCountForThePlayersBulletsOnly) {
  struct Case {
    bool playerShoots;
    int targetMass;
    int kills;
  };
  // Masses are built from the template's damage, so the cases hold when it is tuned. A mass equal
  // to the damage drops to 0 and is a kill, counted only if the player shot; 3 more survives with
  // 3.
  const Case cases[] = {{true, Damage(), 1}, {false, Damage(), 0}, {true, Damage() + 3, 0}};
  for (const Case& c : cases) {
    Dasher& shooter = Spawn(c.playerShoots, Vector3(9.f, 0.f, 9.f), 10);
    Dasher& target = Spawn(false, Vector3(0.f), c.targetMass);
    int kills = 0;
    auto& spy = Make("Spy");
    Data::Hub::CurrentPlayerConsumedDasher.Subscribe([&] { ++kills; }).AddTo(spy);
    Throw(&shooter, Vector3(0.f, 1.f, -3.f), Vector3(0.f, 0.f, 3.f), 8.f);
    Seconds(0.5f);
    EXPECT_EQ(target.Mass(), c.targetMass - Damage()) << c.playerShoots << " " << c.targetMass;
    EXPECT_EQ(target.CanBeConsumed(), c.targetMass > Damage());
    EXPECT_EQ(kills, c.kills) << c.playerShoots << " " << c.targetMass;
    // Ends the subscription, whose callback refers to this round's local kills and must not run
    // once that is gone.
    Platform::Scene::Destroy(&spy);
    shooter.Decommission();
    target.Decommission();
    Frames(1);
  }
}

// The shot that downs its target is told as a kill before the target leaves
// play: that removal may end the match, and the match's record must have the
// kill (a duel won by a shot used to be recorded with one kill too few).
TEST_F(BulletTest, AKillIsToldBeforeItsTargetLeavesPlay) {
  Dasher& shooter = Spawn(true, Vector3(9.f, 0.f, 9.f), 10);
  Dasher& target = Spawn(false, Vector3(0.f), Damage());
  std::vector<std::string> order;
  auto& spy = Make("Spy");
  Data::Hub::CurrentPlayerConsumedDasher.Subscribe([&] { order.push_back("kill"); }).AddTo(spy);
  Data::Hub::DasherRemoved
      .Subscribe([&](Dasher* d) {
        if (d == &target) order.push_back("removed");
      })
      .AddTo(spy);
  Throw(&shooter, Vector3(0.f, 1.f, -3.f), Vector3(0.f, 0.f, 3.f), 8.f);
  Seconds(0.5f);
  EXPECT_EQ(order, (std::vector<std::string>{"kill", "removed"}));
}

TEST_F(BulletTest, EndsOnAnObstacle) {
  auto* t = Platform::TemplateLibrary::Find(Content::DasherTemplateNames::BounceBox);
  scene().Instantiate(*t).transform().SetPosition(Vector3(0.f, 0.f, 2.f));
  // With nothing in the way, the flight of about 11.1 units would take 1.1 seconds at speed 10, so
  // a bullet gone after 0.5 seconds has met the block.
  Bullet& b = Throw(nullptr, Vector3(0.f, 1.5f, -3.f), Vector3(0.f, 0.f, 8.f), 10.f);
  Seconds(0.5f);
  EXPECT_FALSE(b.IsCommissioned());
  auto effects = Live<ParticleEffect>();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_LT(effects[0]->transform().position().z, 2.f);
  EXPECT_GT(effects[0]->transform().position().y, 0.5f) << "ended in the air, at the block";
}

// A shot at the copy of a dasher across the edge flies through the zones,
// is carried over by the teleporter and hits the real dasher there; its own
// copies follow it and each shows the hit.
TEST_F(BulletTest, CrossesTheWrapZonesAndATeleporterToHitTheDasherAcrossTheEdge) {
  Arena(40.f);
  Dasher& shooter = Spawn(false, Vector3(16.f, 0.f, 0.f), 3);
  Dasher& target = Spawn(false, Vector3(-17.f, 0.f, 0.f), 8);
  // Keeps the target in place, so that its copy stays where the shot is aimed.
  SetSpeed(target, 0.f);
  shooter.Transform().SetForward(Vector3(1.f, 0.f, 0.f));
  Battle::Gun& gun = GunOf(shooter);
  gun.SetTarget(&target);
  // The arena is 40 wide, so the target at -17 has a copy at -17 + 40 = 23. That is 7 units from
  // the shooter at 16, while the target itself is 33 away.
  Platform::Transform& avatar = target.GetNearestAvatarFor(shooter.Position());
  ASSERT_NE(&avatar, &target.Transform()) << "the copy across the edge is nearer";
  EXPECT_NEAR(avatar.position().x, 23.f, 1e-3f);
  gun.EnableFire();
  // The gun gets its bullet ready after fire is enabled, so a frame has to pass before it can be
  // fetched.
  Frames(1);
  Bullet* b = gun.PreparedBullet();
  ASSERT_NE(b, nullptr);
  int teleported = 0;
  // Subscribed before the shot, so that the crossing cannot be missed.
  b->_teleporterTarget->AfterTeleportOccured.Subscribe([&] { ++teleported; }).AddTo(Make("Spy"));
  gun.Fire(avatar.position(), avatar.forward());
  gun.DisableFire();  // no next bullet from the same pool in the way
  Seconds(0.3f);
  ASSERT_TRUE(b->IsCommissioned());
  EXPECT_EQ(b->_realBullet->Fakes().size(), 3u);
  ASSERT_NE(b->_realBullet->HandlingZone(), nullptr) << "a zone places its copies";
  const Vector3 at = b->transform().position();
  int across = 0;
  for (auto* fake : b->_realBullet->Fakes()) {
    const Vector3 o = fake->Position() - at;
    // Adds 1 for a copy exactly 40 units away along x, on either side, at the same height and z. A
    // copy shifted along z as well does not count.
    across += std::abs(std::abs(o.x) - 40.f) < 1e-3f && std::abs(o.y) < 1e-3f && std::abs(o.z) < 1e-3f;
  }
  EXPECT_EQ(across, 1) << "the far side of the edge sees a copy";
  Seconds(0.6f);
  EXPECT_EQ(teleported, 1);
  EXPECT_FALSE(b->IsCommissioned());
  EXPECT_EQ(target.Mass(), 8 - Damage());
  EXPECT_EQ(Live<ParticleEffect>().size(), 4u) << "at the bullet and at each of its copies";
}

}  // namespace
