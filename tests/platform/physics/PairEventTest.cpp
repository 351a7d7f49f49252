/*
 * Checks when two colliders count as a pair and which objects hear it begin and end, in which
 * order. Each test builds colliders through PhysicsFixture, puts listeners on some, runs frames
 * and compares the text lines that Take hands over, which also empties the log for the next check.
 * Two tables run the same script over many ways of ending or starting a pair, and single tests
 * cover rules such as static pairs, child colliders and resting contacts. The last group changes
 * the scene from inside a callback, while events are still being delivered.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsKit.h"

using namespace Platform;
using namespace PhysicsKit;

namespace {

// A sensor (kinematic body with a trigger sphere of radius 1 at the origin)
// and a static "food" sphere of radius 0.5 that it overlaps.
struct Rig {
  // The references point at live scene objects, so a case that destroys one of them must not use
  // that member afterwards.
  PhysicsFixture& fx;
  SphereCollider& sensor;
  Rigidbody& body;
  SphereCollider& food;
};

struct PairCase {
  std::string name;
  // An empty std::function throws when called, so PairEnds, whose cases leave this empty, goes
  // straight to action.
  std::function<void(Rig&)> before;  // puts the pair out of touch (ending cases: nothing)
  std::function<void(Rig&)> action;
  // Compared line by line, so the order of delivery is part of what each case fixes.
  Log expected;
};

class PairEvents : public PhysicsFixture, public ::testing::WithParamInterface<PairCase> {
 protected:
  // Centres 1.2 apart against radii of 1 and 0.5 make an overlap of 0.3. No step has run yet when
  // this returns, so a caller may still separate the two before anything is reported.
  Rig Build() {
    auto& sensor = Sphere("sensor", {0, 0, 0}, 1.f, /*trigger*/ true);
    auto& body = Body(sensor, /*kinematic*/ true);
    auto& food = Sphere("food", {1.2f, 0, 0}, 0.5f);
    Listen(sensor);
    Listen(food);
    return Rig{*this, sensor, body, food};
  }
};

// The sensor's line comes first because Build makes it first; the StillAndMoving table shows the
// order following creation.
const Log kBothEnter{"sensor.TriggerEnter(food)", "food.TriggerEnter(sensor)"};
const Log kBothExit{"sensor.TriggerExit(food)", "food.TriggerExit(sensor)"};

class PairEnds : public PairEvents {};

TEST_P(PairEnds, EveryWayAPairEndsReportsItsExit) {
  Rig rig = Build();
  Frames(1);
  // An exit can only follow a reported enter, so the test stops here if the pair never began.
  // Taking the lines now also leaves the log empty for the action's own events.
  ASSERT_EQ(Take(), kBothEnter);
  GetParam().action(rig);
  Frames(1);
  EXPECT_EQ(Take(), GetParam().expected);
  Frames(2);
  EXPECT_EQ(Take(), Log{});  // said once
}

INSTANTIATE_TEST_SUITE_P(
    Table, PairEnds,
    ::testing::Values(PairCase{"MovedApart",
                               {},
                               [](Rig& r) {
                                 r.food.transform().SetPosition({5, 0, 0});
                               },
                               kBothExit},
                      PairCase{"SensorTeleported",
                               {},
                               [](Rig& r) {
                                 r.sensor.transform().SetPosition({-5, 0, 0});
                               },
                               kBothExit},
                      PairCase{"ColliderDisabled", {}, [](Rig& r) { r.food.SetEnabled(false); }, kBothExit},
                      // An inactive object hears nothing; the other side still hears the exit.
                      PairCase{"ObjectDeactivated",
                               {},
                               [](Rig& r) { r.food.gameObject().SetActive(false); },
                               Log{"sensor.TriggerExit(food)"}},
                      PairCase{"SensorDeactivated",
                               {},
                               [](Rig& r) { r.sensor.gameObject().SetActive(false); },
                               Log{"food.TriggerExit(sensor)"}},
                      PairCase{"ObjectDestroyed",
                               {},
                               [](Rig& r) { Scene::Destroy(&r.food.gameObject()); },
                               Log{"sensor.TriggerExit(food)"}},
                      PairCase{"ColliderDestroyed", {}, [](Rig& r) { Scene::Destroy(&r.food); }, kBothExit},
                      PairCase{"BodyDestroyed", {}, [](Rig& r) { Scene::Destroy(&r.body); }, kBothExit},
                      PairCase{"Shrunk", {}, [](Rig& r) { r.food.SetRadius(0.1f); }, kBothExit},
                      PairCase{"LayerIgnored",
                               {},
                               [](Rig& r) {
                                 // Layer 0 is where the sensor sits, so the pair ends only once
                                 // the food has joined layer 7 as well.
                                 Physics::IgnoreLayerCollision(0, 7);
                                 r.food.gameObject().SetLayer(7);
                               },
                               kBothExit},
                      PairCase{"MatrixChanged", {}, [](Rig&) { Physics::IgnoreLayerCollision(0, 0); }, kBothExit}),
    [](const auto& p) { return p.param.name; });

class PairStarts : public PairEvents {};

TEST_P(PairStarts, EveryWayAPairStartsReportsItsEnter) {
  Rig rig = Build();
  // Runs before the first step, so the overlap that Build leaves is never announced. After a step
  // its enter would already be in the log and the check below would fail.
  GetParam().before(rig);
  Frames(2);
  ASSERT_EQ(Take(), Log{});
  GetParam().action(rig);
  Frames(1);
  EXPECT_EQ(Take(), GetParam().expected);
  Frames(2);
  EXPECT_EQ(Take(), Log{});
}

// Each case withholds one condition in before and supplies it in action. In ColliderAdded the
// food's first collider stays disabled and a second one on the same object makes the pair; the log
// names objects, so the expected lines are the usual ones.
INSTANTIATE_TEST_SUITE_P(
    Table, PairStarts,
    ::testing::Values(
        PairCase{"MovedInto",
                 [](Rig& r) {
                   r.food.transform().SetPosition({5, 0, 0});
                 },
                 [](Rig& r) {
                   r.food.transform().SetPosition({1.2f, 0, 0});
                 },
                 kBothEnter},
        PairCase{"ColliderEnabled", [](Rig& r) { r.food.SetEnabled(false); }, [](Rig& r) { r.food.SetEnabled(true); },
                 kBothEnter},
        PairCase{"ObjectActivated", [](Rig& r) { r.food.gameObject().SetActive(false); },
                 [](Rig& r) { r.food.gameObject().SetActive(true); }, kBothEnter},
        PairCase{"ColliderAdded", [](Rig& r) { r.food.SetEnabled(false); },
                 [](Rig& r) { r.food.gameObject().AddComponent<SphereCollider>().SetRadius(0.5f); }, kBothEnter},
        PairCase{"KinematicMove",
                 [](Rig& r) {
                   r.body.SetPosition({-5, 0, 0});
                 },
                 [](Rig& r) {
                   // MovePosition is carried out by the next step, unlike the SetPosition above,
                   // so this case covers a kinematic body that arrives through the simulation.
                   r.body.MovePosition({0, 0, 0});
                 },
                 kBothEnter},
        PairCase{"DynamicVelocity",
                 [](Rig& r) {
                   // At -1 the sensor is 2.2 from the food, beyond the reach of 1.5. A step of
                   // 0.02 at speed 50 covers 1 unit, which brings the distance to 1.2.
                   r.body.SetPosition({-1, 0, 0});
                   r.body.SetIsKinematic(false);
                 },
                 [](Rig& r) {
                   r.body.SetVelocity({50, 0, 0});
                 },  // one step takes it to the origin
                 kBothEnter},
        PairCase{"Grown", [](Rig& r) { r.food.SetRadius(0.1f); }, [](Rig& r) { r.food.SetRadius(0.5f); }, kBothEnter},
        PairCase{"LayerAllowed",
                 [](Rig& r) {
                   Physics::IgnoreLayerCollision(0, 7);
                   // The matrix entry stays set for the whole case; the action makes the pair
                   // count again by taking the food off layer 7.
                   r.food.gameObject().SetLayer(7);
                 },
                 [](Rig& r) { r.food.gameObject().SetLayer(0); }, kBothEnter},
        // Without a body the pair is static and silent; a body makes it count.
        PairCase{"BodyAdded",
                 [](Rig& r) {
                   // Destroy takes effect at the end of a frame, so the body can still be there
                   // for the first step. Moving the food away keeps that step silent too.
                   Scene::Destroy(&r.body);
                   r.food.transform().SetPosition({5, 0, 0});
                 },
                 [](Rig& r) {
                   r.food.transform().SetPosition({1.2f, 0, 0});
                   // Had either of these steps announced the pair, its lines would still be in the
                   // log and the expected single pair of enters would not match.
                   r.fx.Step(2);  // overlapping, but static: nothing is heard
                   // A new component is added through the sensor's object, because r.body refers
                   // to the one that was destroyed.
                   r.sensor.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
                 },
                 kBothEnter}),
    [](const auto& p) { return p.param.name; });

class PairRules : public PhysicsFixture {};

TEST_F(PairRules, StaticPairsAreSilent) {
  Listen(Sphere("t1", {0, 0, 0}, 1, true));
  Listen(Sphere("t2", {0.5f, 0, 0}, 1, true));
  Listen(Box("s1", {0, 0, 0.5f}, {1, 1, 1}));
  Listen(Capsule("s2", {0, 0, -0.5f}, 0.5f, 2));
  Frames(3);
  EXPECT_EQ(Take(), Log{});
  // Static overlaps are not merely kept from the listeners: they are not held as pairs at all.
  EXPECT_EQ(world().PairCount(), 0);
}

TEST_F(PairRules, TriggerPairsCountWhenOneSideHasAnyBody) {
  auto& a = Sphere("a", {0, 0, 0}, 1, true);
  auto& b = Sphere("b", {0.5f, 0, 0}, 1, true);
  Listen(a);
  Listen(b);
  Frames(1);
  EXPECT_EQ(Take(), Log{});
  // Nothing moves here. Gaining a body is enough for an overlap that already existed to be
  // announced on the next step.
  Body(b, /*kinematic*/ true);
  Frames(1);
  EXPECT_EQ(Take(), (Log{"a.TriggerEnter(b)", "b.TriggerEnter(a)"}));
}

TEST_F(PairRules, SolidPairsReportCollisionsAndKinematicCounts) {
  auto& wall = Box("wall", {0, 0, 0}, {1, 1, 1});
  auto& mover = Sphere("mover", {5, 0, 0}, 0.5f);
  auto& body = Body(mover, /*kinematic*/ true);
  Listen(wall);
  Listen(mover);
  Frames(1);
  // The wall reaches 0.5 from its centre and the mover 0.5 more, so at 0.9 they overlap by 0.1.
  // The wall has no body; the mover's kinematic one makes the solid pair count.
  body.MovePosition({0.9f, 0, 0});
  Frames(1);
  EXPECT_EQ(Take(), (Log{"wall.CollisionEnter(mover)", "mover.CollisionEnter(wall)"}));
  body.MovePosition({5, 0, 0});
  Frames(1);
  EXPECT_EQ(Take(), (Log{"wall.CollisionExit(mover)", "mover.CollisionExit(wall)"}));
}

TEST_F(PairRules, ABodysObjectHearsItsChildColliderOnceAndSoDoesTheChild) {
  auto& root = At("root", {0, 0, 0});
  auto& rb = root.AddComponent<Rigidbody>();
  rb.SetIsKinematic(true);
  auto& child = At("child", {0, 0, 0}, &root.transform());
  auto& sensor = child.AddComponent<SphereCollider>();
  sensor.SetRadius(1);
  sensor.SetIsTrigger(true);
  // Its reach to the zone is 0.2 + 0.5 = 0.7, short of the 0.9 between them, while the child's
  // sensor reaches 1.5. Any line the root hears must therefore come from the child's collider.
  root.AddComponent<SphereCollider>().SetRadius(0.2f);  // the body's own collider, on the root
  auto& zone = Sphere("zone", {0.9f, 0, 0}, 0.5f, true);
  Listen(root);
  Listen(child);
  Listen(zone);
  // The child has no Rigidbody of its own, so its collider belongs to the nearest one above it,
  // here on the parent.
  EXPECT_EQ(sensor.attachedRigidbody(), &rb);
  Frames(1);
  // The sensor pair goes to the child and to the body's object; the root's
  // own collider does not reach the zone.
  EXPECT_EQ(Take(), (Log{"child.TriggerEnter(zone)", "root.TriggerEnter(zone)", "zone.TriggerEnter(child)"}));
}

TEST_F(PairRules, EveryComponentOfTheObjectHearsEvenADisabledOne) {
  auto& sensor = Sphere("sensor", {0, 0, 0}, 1, true);
  Body(sensor, true);
  Sphere("food", {1, 0, 0}, 0.5f);
  Listen(sensor);
  // A second listener on the same object, switched off. Both write the same text, so two equal
  // lines prove that the disabled one was called.
  Listen(sensor).SetEnabled(false);
  Frames(1);
  EXPECT_EQ(Take(), (Log{"sensor.TriggerEnter(food)", "sensor.TriggerEnter(food)"}));
}

TEST_F(PairRules, SwitchingOffAndOnBetweenStepsKeepsThePair) {
  auto& sensor = Sphere("sensor", {0, 0, 0}, 1, true);
  Body(sensor, true);
  auto& food = Sphere("food", {1, 0, 0}, 0.5f);
  Listen(sensor);
  Frames(1);
  ASSERT_EQ(Take().size(), 1u);
  // As a self-excluding query does: off, query, on.
  sensor.SetEnabled(false);
  // Both colliders are off at this moment, yet no step runs until both are on again. A step
  // compares the state it finds with the pairs it held, so a change undone in between leaves no
  // exit and no second enter.
  food.SetEnabled(false);
  sensor.SetEnabled(true);
  food.SetEnabled(true);
  Frames(2);
  EXPECT_EQ(Take(), Log{});
}

TEST_F(PairRules, TurningIntoATriggerSwapsTheKindOfContact) {
  auto& sensor = Sphere("sensor", {0, 0, 0}, 1);
  Body(sensor, true);
  auto& food = Sphere("food", {1, 0, 0}, 0.5f);
  Listen(sensor);
  Frames(1);
  ASSERT_EQ(Take(), Log{"sensor.CollisionEnter(food)"});
  // Only the food changes; one trigger side is enough to turn the whole pair into a trigger pair.
  // The old kind of contact ends before the new one begins, within the same step.
  food.SetIsTrigger(true);
  Frames(1);
  EXPECT_EQ(Take(), (Log{"sensor.CollisionExit(food)", "sensor.TriggerEnter(food)"}));
}

TEST_F(PairRules, ATeleportedBodyLeavesBeforeItEnters) {
  // zoneB is made before zoneA on purpose for this check: if creation order alone decided, the
  // enter into zoneB would come ahead of the exit from zoneA.
  auto& zoneB = Box("zoneB", {10, 0, 0}, {4, 4, 4}, 0.f, true);
  auto& zoneA = Box("zoneA", {0, 0, 0}, {4, 4, 4}, 0.f, true);
  auto& dasher = Capsule("dasher", {0, 0, 0}, 0.5f, 2);
  Body(dasher);
  Listen(zoneA);
  Listen(zoneB);
  Listen(dasher);
  Frames(1);
  ASSERT_EQ(Take(), (Log{"zoneA.TriggerEnter(dasher)", "dasher.TriggerEnter(zoneA)"}));
  dasher.transform().SetPosition({10, 0, 0});
  Frames(1);
  EXPECT_EQ(Take(), (Log{"zoneA.TriggerExit(dasher)", "dasher.TriggerExit(zoneA)", "zoneB.TriggerEnter(dasher)",
                         "dasher.TriggerEnter(zoneB)"}));
}

TEST_F(PairRules, ARestingContactCarriesNormalsBodyAndStaysUntilItLifts) {
  auto& floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  auto& ball = Sphere("ball", {0, 2, 0}, 0.5f);
  auto& rb = Body(ball);
  rb.SetVelocity({0, -5, 0});
  auto& floorEars = Listen(floor);
  auto& ballEars = Listen(ball);
  // The ball's underside is 1.5 above the floor's top, which takes 15 steps of 0.02 at speed 5.
  // The remaining frames are spent in contact and must add no further enter.
  Frames(30);
  ASSERT_EQ(Take(), (Log{"floor.CollisionEnter(ball)", "ball.CollisionEnter(floor)"}));
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 1e-4f);
  EXPECT_TRUE(VectorEquals(rb.velocity(), Vec3::zero));

  // This refers to the listener's own record rather than a copy, so it is read before another step
  // can deliver to that listener.
  const Collision& heard = ballEars.last;  // out of the floor, towards the ball
  ASSERT_EQ(heard.contactCount, 1);
  EXPECT_TRUE(VectorEquals(heard.GetContact(0).normal, {0, 1, 0}));
  EXPECT_NEAR(heard.GetContact(0).point.y, 0.f, 1e-3f);
  // The record describes the other side as seen by the listener. The floor has no body, so the
  // ball gets null here, while the floor's record below names the ball's body.
  EXPECT_EQ(heard.rigidbody, nullptr);
  EXPECT_EQ(heard.collider, &floor);
  EXPECT_EQ(&heard.transform(), &floor.transform());
  const Collision& felt = floorEars.last;  // out of the ball, towards the floor
  EXPECT_TRUE(VectorEquals(felt.GetContact(0).normal, {0, -1, 0}));
  EXPECT_EQ(felt.rigidbody, &rb);
  EXPECT_EQ(&felt.transform(), &ball.transform());
  // Within a contact, thisCollider is the listener's own and otherCollider the one it met, so the
  // two swap between the records just as the normal changes sign.
  EXPECT_EQ(felt.GetContact(0).thisCollider, &floor);
  EXPECT_EQ(felt.GetContact(0).otherCollider, &ball);

  rb.SetVelocity({0, 3, 0});
  Frames(1);
  EXPECT_EQ(Take(), (Log{"floor.CollisionExit(ball)", "ball.CollisionExit(floor)"}));
}

TEST_F(PairRules, TearingTheSceneDownIsSilent) {
  auto& sensor = Sphere("sensor", {0, 0, 0}, 1, true);
  Body(sensor, true);
  Listen(Sphere("food", {1, 0, 0}, 0.5f));
  Listen(sensor);
  Frames(1);
  ASSERT_EQ(Take().size(), 2u);
  // The pair still overlaps when the host and then the engine go away, yet no exit may be written.
  // The log belongs to the fixture and can be read after both are gone.
  host.reset();
  engine.reset();
  EXPECT_EQ(Take(), Log{});
}

// A long strip laid along one diagonal or the other has the same bounds
// either way: a pair that neither side moved out of may still end.
TEST_F(PairRules, ATurnThatKeepsTheBoundsStillEndsAndStartsPairs) {
  // Half the length plus half the width, turned 45 degrees, gives (4 + 0.25) * 0.707, about 3
  // along both x and z. A turn of -45 gives the same figures.
  auto& strip = Box("strip", {0, 0, 0}, {8, 1, 0.5f}, 45.f);
  // Lies on the strip's first diagonal, about 2.83 from the centre and so within its half length
  // of 4. After the turn it is 2.83 away from the strip's axis, far beyond the 0.55 at which they
  // would touch.
  auto& sensor = Sphere("sensor", {2, 0, -2}, 0.3f, true);
  Body(sensor, true);
  Listen(sensor);
  auto& food = Sphere("food", {-2, 0, 2}, 0.3f, true);  // on the same diagonal, static: silent
  Listen(food);
  const Bounds along = strip.bounds();
  Frames(3);
  ASSERT_EQ(Take(), Log{"sensor.TriggerEnter(strip)"});
  strip.transform().SetRotation(Euler(0.f, -45.f, 0.f));
  const Bounds across = strip.bounds();
  // Guards the premise: if the bounds differed, a pair check driven by changed bounds alone would
  // pass this test as well.
  ASSERT_EQ(along.min(), across.min());  // the bounds did not move
  ASSERT_EQ(along.max(), across.max());
  Frames(1);
  EXPECT_EQ(Take(), Log{"sensor.TriggerExit(strip)"});
  Frames(2);
  EXPECT_EQ(Take(), Log{});
  strip.transform().SetRotation(Euler(0.f, 45.f, 0.f));
  Frames(1);
  EXPECT_EQ(Take(), Log{"sensor.TriggerEnter(strip)"});
}

// Sensors that stay still keep their pairs with what stays still, and still
// meet a sensor that passes through them, whichever was made first.
struct PassCase {
  std::string name;
  // Swaps which side of each mover pair is told first; the steps at which the events fall stay the
  // same.
  bool moverFirst;
};

class StillAndMoving : public PhysicsFixture, public ::testing::WithParamInterface<PassCase> {};

TEST_P(StillAndMoving, AMoverMeetsStillSensorsAndTheirPairsStaySilent) {
  SphereCollider* mover = nullptr;
  if (GetParam().moverFirst) mover = &Sphere("mover", {-6, 0, 0}, 0.5f, true);
  auto& still1 = Sphere("still1", {0, 0, 0}, 1, true);
  auto& still2 = Sphere("still2", {1.2f, 0, 0}, 1, true);
  Body(still1, true);
  Body(still2, true);
  // About 1.08 from both still sensors, inside their reach of 1.2. The mover's path along z = 0
  // passes 0.9 away, outside its reach of 0.7.
  Sphere("food", {0.6f, 0, 0.9f}, 0.2f);  // out of the mover's way
  if (!GetParam().moverFirst) mover = &Sphere("mover", {-6, 0, 0}, 0.5f, true);
  Body(*mover, true);
  Listen(still1);
  Listen(still2);
  Listen(*mover);
  Frames(1);
  ASSERT_EQ(Take(), (Log{"still1.TriggerEnter(still2)", "still2.TriggerEnter(still1)", "still1.TriggerEnter(food)",
                         "still2.TriggerEnter(food)"}));
  Log heard;
  for (int x = -5; x <= 8; ++x) {  // one unit a step, from clear of both to clear of both
    mover->transform().SetPosition({static_cast<float>(x), 0, 0});
    Frames(1);
    // The log is emptied after every step, so the prefix records the mover's position at which
    // each line was heard.
    for (const std::string& line : Take()) heard.push_back(std::to_string(x) + " " + line);
  }
  // Reach 1.5: still1 from x = -1.5 to 1.5, still2 from -0.3 to 2.7.
  const Log expected =
      GetParam().moverFirst
          ? Log{"-1 mover.TriggerEnter(still1)", "-1 still1.TriggerEnter(mover)", "0 mover.TriggerEnter(still2)",
                "0 still2.TriggerEnter(mover)",  "2 mover.TriggerExit(still1)",   "2 still1.TriggerExit(mover)",
                "3 mover.TriggerExit(still2)",   "3 still2.TriggerExit(mover)"}
          : Log{"-1 still1.TriggerEnter(mover)", "-1 mover.TriggerEnter(still1)", "0 still2.TriggerEnter(mover)",
                "0 mover.TriggerEnter(still2)",  "2 still1.TriggerExit(mover)",   "2 mover.TriggerExit(still1)",
                "3 still2.TriggerExit(mover)",   "3 mover.TriggerExit(still2)"};
  // At whole positions, still1 is overlapped from -1 to 1 and still2 from 0 to 2, so the exits
  // show up at 2 and 3. A line from the still pairs anywhere in the pass would break the match.
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(world().PairCount(), 3);  // still1-still2 and both with the food
}

INSTANTIATE_TEST_SUITE_P(Table, StillAndMoving,
                         ::testing::Values(PassCase{"MoverMadeFirst", true}, PassCase{"MoverMadeLast", false}),
                         [](const auto& p) { return p.param.name; });

// A component that runs something when its object enters a trigger pair.
class Reactor : public Behaviour {
 public:
  DASHERS_COMPONENT(Reactor, Behaviour)
  std::function<void(Collider&)> onEnter;
  void OnTriggerEnter(Collider& other) override {
    // The fixture adds the component before a test gives it anything to run, so an empty function
    // has to be allowed.
    if (onEnter) onEnter(other);
  }
};

class DeliveryChanges : public PhysicsFixture {
 protected:
  // Members are initialised in the order they are declared, so food1 is made before food2. The
  // tests rely on the food1 pair being told first, which leaves the food2 pair pending when the
  // reactor acts.
  DeliveryChanges()
      : sensor(Sphere("sensor", {0, 0, 0}, 1, true)),
        food1(Sphere("food1", {0.9f, 0, 0}, 0.3f)),
        food2(Sphere("food2", {-0.9f, 0, 0}, 0.3f)) {
    Body(sensor, true);
    Listen(sensor);
    Listen(food1);
    Listen(food2);
    // Added after the sensor's listener, so the sensor's line for an enter is already written when
    // the reactor changes the scene.
    reactor = &sensor.gameObject().AddComponent<Reactor>();
  }
  SphereCollider& sensor;
  SphereCollider& food1;
  SphereCollider& food2;
  Reactor* reactor;
};

TEST_F(DeliveryChanges, DeactivatingTheNextOneStillBalancesItsEvents) {
  reactor->onEnter = [&](Collider& other) {
    // The step has already found the food2 pair, so the sensor is still told of it. The next step
    // finds food2 inactive and sends the matching exit.
    if (&other == &food1) food2.gameObject().SetActive(false);
  };
  Frames(1);
  // food2 is inactive when its turn comes, so only the sensor hears it.
  EXPECT_EQ(Take(), (Log{"sensor.TriggerEnter(food1)", "food1.TriggerEnter(sensor)", "sensor.TriggerEnter(food2)"}));
  Frames(1);
  EXPECT_EQ(Take(), Log{"sensor.TriggerExit(food2)"});
}

TEST_F(DeliveryChanges, DestroyingOneInACallbackReportsItsExitWhenItGoes) {
  reactor->onEnter = [&](Collider& other) {
    // This destroy is deferred: food2's pair is delivered in full before food1's exit, and food1
    // itself misses the enter it was about to hear.
    if (&other == &food1) Scene::Destroy(&food1.gameObject());
  };
  Frames(1);
  // An object on its way out hears nothing more; its exit comes as it goes,
  // at the end of the frame.
  EXPECT_EQ(Take(), (Log{"sensor.TriggerEnter(food1)", "sensor.TriggerEnter(food2)", "food2.TriggerEnter(sensor)",
                         "sensor.TriggerExit(food1)"}));
  // The exit was said as the object went, so the following steps must not report it again.
  Frames(2);
  EXPECT_EQ(Take(), Log{});
}

TEST_F(DeliveryChanges, DestroyingAtOnceDropsWhatWasNotAnnounced) {
  reactor->onEnter = [&](Collider& other) {
    // food2 goes before its pair has been told to anyone. Neither side hears an enter, and so no
    // exit may follow in this step or the next.
    if (&other == &food1) scene().DestroyImmediate(food2.gameObject());
  };
  Frames(1);
  EXPECT_EQ(Take(), (Log{"sensor.TriggerEnter(food1)", "food1.TriggerEnter(sensor)"}));
  Frames(1);
  EXPECT_EQ(Take(), Log{});
}

TEST_F(DeliveryChanges, DestroyingTheOtherSideAtOnceStopsItsDelivery) {
  reactor->onEnter = [&](Collider& other) {
    // Unlike the deferred destroy, this sends the exit from within the callback, ahead of the
    // food2 lines.
    if (&other == &food1) scene().DestroyImmediate(food1.gameObject());
  };
  Frames(1);
  // food1 went while its pair was being told: it announced to the sensor and
  // then said its exit as it went; the rest go on.
  EXPECT_EQ(Take(), (Log{"sensor.TriggerEnter(food1)", "sensor.TriggerExit(food1)", "sensor.TriggerEnter(food2)",
                         "food2.TriggerEnter(sensor)"}));
}

TEST_F(DeliveryChanges, AListenerThatDeactivatesItsOwnObjectStopsHearing) {
  reactor->onEnter = [&](Collider&) { sensor.gameObject().SetActive(false); };
  // The reactor comes after the sensor's listener; its object goes dark at
  // the first enter, so the food keep hearing but the sensor does not.
  Frames(1);
  EXPECT_EQ(Take(), (Log{"sensor.TriggerEnter(food1)", "food1.TriggerEnter(sensor)", "food2.TriggerEnter(sensor)"}));
  Frames(1);
  // The sensor's object is inactive, so only the foods hear the exits that balance their enters.
  EXPECT_EQ(Take(), (Log{"food1.TriggerExit(sensor)", "food2.TriggerExit(sensor)"}));
}

}  // namespace
