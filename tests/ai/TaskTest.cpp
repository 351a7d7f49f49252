/*
 * Runs the bots' behaviour-tree nodes one at a time inside a small physics world. A test places
 * dashers and food, wraps the node in a tree built from JSON, ticks it by hand and reads back the
 * status, the tree's shared list, or the target and destination the node left in the bot's brain.
 * Shared variables belong to one tree and start empty with it, while the brain belongs to the bot
 * and carries its state from one tree to the next. Objects must be in place and synced to physics
 * before a range query is ticked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../platform/nav/NavTestSupport.h"
#include "ai/AIControlledDasher.h"
#include "ai/nodes/BotTasks.h"
#include "ai/nodes/Conditions.h"
#include "ai/nodes/MovementTasks.h"
#include "closed_space/FakeDasher.h"
#include "closed_space/Layers.h"
#include "closed_space/RealDasher.h"
#include "dashers/Dasher.h"
#include "levels/LevelCenter.h"
#include "levels/Masks.h"
#include "platform/bt/BehaviorTree.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/LogCapture.h"
#include "platform/nav/PathFinder.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "support/DasherWorld.h"
#include "support/TestFood.h"

using AI::AIControlledDasher;
using Dashers::Dasher;
using Platform::Vector3;
using Platform::BT::TaskStatus;

namespace {

using TestTarget = TestSupport::TestFood;

// A bot whose own tree stays still (its brain is off) and a test tree on
// the same object, ticked by hand.
class TaskTest : public TestSupport::DasherWorld {
 protected:
  // The masks are static, so the fixture sets them for every test before anything is spawned or
  // queried.
  TaskTest() {
    MaskUtil::Masks::Consumable = ClosedSpace::Layers::Consumable;
    MaskUtil::Masks::DasherOnly = ClosedSpace::Layers::DasherOnly;
  }
  // Call it only for a dasher whose _ai is an AIControlledDasher: for any other the cast yields
  // null, and the result is dereferenced at once.
  static AIControlledDasher& BrainOf(Dasher& d) { return *dynamic_cast<AIControlledDasher*>(d._ai); }

  // Variables every test tree declares; `root` is the node under test.
  std::unique_ptr<Platform::BT::BehaviorTree> Tree(Dasher& owner, const std::string& root) {
    // The root text is spliced in as it stands, so it must be one complete JSON node. A node
    // reaches a variable through {"var": name}, and the name has to be one of the three declared
    // here.
    const std::string json = R"({"variables": [
      {"name": "Food", "kind": "SharedTransformList"},
      {"name": "Dashers", "kind": "SharedDasherList"},
      {"name": "Mass", "kind": "SharedFloat"}], "root": )" +
                             root + "}";
    // The owner's game object ties the tree to the bot, which is how a node ticked here ends up
    // changing the brain that BrainOf returns.
    auto tree = Platform::BT::BehaviorTree::Load(json, "test.json", AI::Nodes::BotTaskRegistry(), &owner.gameObject());
    // An ASSERT cannot be used in a function that returns a value, so a failed load is only
    // recorded here, with the JSON printed to show which node text was refused.
    EXPECT_NE(tree, nullptr) << json;
    return tree;
  }
  // Puts a sphere of radius 0.5 on the Food layer, so a range query can already touch it half a
  // unit before its centre. The reference stays owned by the game object that Make created.
  TestTarget& Target(const Vector3& pos, int mass = 1, int priority = 0) {
    auto& go = Make("Target");
    go.SetLayer(ClosedSpace::Layers::Food);
    go.transform().SetPosition(pos);
    go.AddComponent<Platform::SphereCollider>().SetRadius(0.5f);
    auto& t = go.AddComponent<TestTarget>();
    t.mass = mass;
    t.priority = priority;
    // No frame runs between placing the target and ticking a tree, so the new position is handed
    // to physics here; otherwise a query could still miss the collider.
    Platform::Physics::SyncTransforms();
    return t;
  }
  // Unwraps the list entries into plain pointers in list order, so a test can compare both content
  // and order with ==. The name must be a declared transform list, as the result of Find is used
  // without a check.
  static std::vector<Platform::Transform*> Entries(Platform::BT::BehaviorTree& tree, const char* name) {
    std::vector<Platform::Transform*> out;
    for (const auto& w : tree.Find<AI::Nodes::TransformList>(name)->Value()) out.push_back(w.Get());
    return out;
  }
};

TEST_F(TaskTest, FoodInRangeIsReportedNearestFirstAndOnlyWithinRange) {
  Dasher& bot = Spawn(false, Vector3(0.f), 5);
  // ExtraDetectionRange 4 and a body radius of 1: 5 units reach.
  TestTarget& far = Target(Vector3(4.2f, 0.f, 0.f));
  // Created after the far one, so a result in creation order would not pass the nearest-first
  // check below.
  TestTarget& near = Target(Vector3(0.f, 0.f, 2.f));
  Target(Vector3(-7.f, 0.f, 0.f));  // beyond reach, also with its 0.5 radius
  auto tree =
      Tree(bot, R"({"type": "HasFoodInRange", "ExtraDetectionRange": 4, "EntityTrmsInRange": {"var": "Food"}})");
  EXPECT_EQ(tree->Tick(), TaskStatus::Success);
  const auto found = Entries(*tree, "Food");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], &near.transform());
  EXPECT_EQ(found[1], &far.transform());

  auto none =
      Tree(bot, R"({"type": "HasFoodInRange", "ExtraDetectionRange": 0.2, "EntityTrmsInRange": {"var": "Food"}})");
  // The reach is now 0.2 + 1 = 1.2, while the surface of the nearest target starts at 2 - 0.5 =
  // 1.5, so nothing is touched.
  EXPECT_EQ(none->Tick(), TaskStatus::Failure);
}

TEST_F(TaskTest, DashersAreReportedByMassComparisonNeverTheBotItself) {
  Dasher& bot = Spawn(false, Vector3(0.f), 10);
  Dasher& same = Spawn(false, Vector3(4.f, 0.f, 0.f), 10);
  Dasher& heavier = Spawn(false, Vector3(0.f, 0.f, 4.f), 12);
  Spawn(false, Vector3(-4.f, 0.f, 0.f), 9);
  Dasher& player = Spawn(true, Vector3(0.f, 0.f, -4.f), 11);
  // At mass 50 it would pass both the Greater and the GreaterEqual comparisons, so only the
  // distance keeps it out.
  Spawn(false, Vector3(30.f, 0.f, 0.f), 50);  // out of reach
  Platform::Physics::SyncTransforms();

  // In reach are masses 10, 12, 9 and 11; GreaterEqual 10 drops only the 9. The bot's own mass of
  // 10 would pass as well, but IgnoreSelf is left out here and the bot is still not listed.
  auto tree = Tree(bot, R"({"type": "CheckForDashersInRadius", "CheckDistance": 6, "Mass": 10,
      "Equality": "GreaterEqual", "Results": {"var": "Dashers"}})");
  EXPECT_EQ(tree->Tick(), TaskStatus::Success);
  auto found = tree->Find<AI::Nodes::DasherList>("Dashers")->Value();
  // The order of the results is not part of what is tested, so they are sorted by Id. The expected
  // list is written in spawn order and therefore relies on Ids rising with each spawn.
  std::sort(found.begin(), found.end(), [](Dasher* a, Dasher* b) { return a->Id < b->Id; });
  EXPECT_EQ(found, (AI::Nodes::DasherList{&same, &heavier, &player}));

  // Without the bot, Less 10 finds the 9, LessEqual 10 adds the other 10, Greater 10 finds 11 and
  // 12, and Greater 12 finds nobody, which must turn the status into Failure.
  struct Case {
    const char* equality;
    int mass;
    std::size_t count;
  } cases[] = {{"Less", 10, 1}, {"LessEqual", 10, 2}, {"Greater", 10, 2}, {"Greater", 12, 0}};
  for (const Case& c : cases) {
    auto t = Tree(bot, std::string(R"({"type": "CheckForDashersInRadius", "CheckDistance": 6, "Mass": )") +
                           std::to_string(c.mass) + R"(, "Equality": ")" + c.equality +
                           R"(", "Results": {"var": "Dashers"}})");
    EXPECT_EQ(t->Tick(), c.count ? TaskStatus::Success : TaskStatus::Failure) << c.equality << " " << c.mass;
    EXPECT_EQ(t->Find<AI::Nodes::DasherList>("Dashers")->Value().size(), c.count) << c.equality << " " << c.mass;
  }

  auto withSelf = Tree(bot, R"({"type": "CheckForDashersInRadius", "CheckDistance": 6, "Mass": 10,
      "Equality": "LessEqual", "IgnoreSelf": false, "Results": {"var": "Dashers"}})");
  withSelf->Tick();
  EXPECT_EQ(withSelf->Find<AI::Nodes::DasherList>("Dashers")->Value().size(), 3u) << "9, 10 and the bot itself";

  // Greater than 0 fits every dasher in reach, so mass cannot explain a shorter list: only the
  // restriction to the player narrows it to one.
  auto danger = Tree(bot, R"({"type": "CheckForDangerPlayerInRadius", "CheckDistance": 6, "Mass": 0,
      "Equality": "Greater", "Results": {"var": "Dashers"}})");
  EXPECT_EQ(danger->Tick(), TaskStatus::Success);
  EXPECT_EQ(danger->Find<AI::Nodes::DasherList>("Dashers")->Value(), AI::Nodes::DasherList{&player});
}

TEST_F(TaskTest, FiltersRemoveByConsumptionDistanceRoomAndTimeOut) {
  Dasher& bot = Spawn(false, Vector3(0.f), 10);
  Dasher& heavy = Spawn(false, Vector3(3.f, 0.f, 0.f), 20);
  Dasher& light = Spawn(false, Vector3(0.f, 0.f, 3.f), 4);
  Dasher& chased = Spawn(false, Vector3(0.f, 0.f, -3.f), 4);
  Dasher& timedOut = Spawn(false, Vector3(-3.f, 0.f, 0.f), 4);
  TestTarget& food = Target(Vector3(-2.f, 0.f, -2.f));
  TestTarget& farFood = Target(Vector3(12.f, 0.f, 0.f));
  // Two pursuers already chase `chased` (it allows two).
  chased.AddDasherPursuer(&heavy);
  chased.AddDasherPursuer(&light);
  AIControlledDasher& brain = BrainOf(bot);
  // Equal bounds leave no spread, and 0.01 s is short enough for the pursuit of timedOut to run
  // out within the two frames below.
  brain._minMaxPursuitDuration = {0.01f, 0.01f};
  brain.SetTarget(&timedOut);
  // Control is on for just these frames so the brain can run its pursuit to the end; it goes off
  // again before the filters are ticked by hand.
  bot.EnableControl();
  Frames(2);
  // The last filter needs this timeout, so the test stops here if the setup did not produce it.
  ASSERT_TRUE(brain.HasTimeoutFor(&timedOut));
  bot.DisableControl();

  // Each filter has one entry to remove: consumption drops heavy (20 against the bot's 10),
  // distance drops farFood at 12 units, the pursuer count drops chased, and the timeouts drop
  // timedOut. Light and food remain in the order they were added.
  auto tree = Tree(bot, R"({"type": "Sequence", "children": [
      {"type": "FilterTargetsByConsumption", "Targets": {"var": "Food"}},
      {"type": "FilterTargetsByDistance", "MaxDistance": 10, "Targets": {"var": "Food"}},
      {"type": "FilterTargetsByMaxDasherPursuerCount", "Targets": {"var": "Food"}},
      {"type": "FilterTargetsByPursuerTimeouts", "Targets": {"var": "Food"}}]})");
  // Held by reference, because the nodes read and shrink this very list; a copy would leave the
  // tree's variable empty.
  auto& list = tree->Find<AI::Nodes::TransformList>("Food")->Value();
  for (Platform::Transform* t : {&heavy.Transform(), &light.Transform(), &chased.Transform(), &timedOut.Transform(),
                                 &food.transform(), &farFood.transform()})
    list.push_back(t);
  EXPECT_EQ(tree->Tick(), TaskStatus::Success);
  EXPECT_EQ(Entries(*tree, "Food"), (std::vector<Platform::Transform*>{&light.Transform(), &food.transform()}));

  // The entries that survived the first tick must go, or they would pass the filters again and
  // hide the Failure expected for heavy alone.
  list.clear();
  list.push_back(&heavy.Transform());
  EXPECT_EQ(tree->Tick(), TaskStatus::Failure) << "nothing edible left";
}

TEST_F(TaskTest, PriorityThreeFiveFivePicksTheFirstFive) {
  Dasher& bot = Spawn(false, Vector3(0.f), 10);
  TestTarget& three = Target(Vector3(2.f, 0.f, 0.f), 1, 3);
  TestTarget& firstFive = Target(Vector3(4.f, 0.f, 0.f), 1, 5);
  TestTarget& secondFive = Target(Vector3(6.f, 0.f, 0.f), 1, 5);
  for (bool byPriority : {true, false}) {
    // A new tree gives an empty list in each round, but the brain still holds the target of the
    // first round. The second round therefore also shows that an old target is replaced.
    auto tree = Tree(bot, std::string(R"({"type": "SetTargetFromList", "Targets": {"var": "Food"}, "ByPriority": )") +
                              (byPriority ? "true" : "false") + "}");
    EXPECT_EQ(tree->Tick(), TaskStatus::Failure) << "an empty list sets nothing";
    auto& list = tree->Find<AI::Nodes::TransformList>("Food")->Value();
    for (TestTarget* t : {&three, &firstFive, &secondFive}) list.push_back(&t->transform());
    EXPECT_EQ(tree->Tick(), TaskStatus::Success);
    // The cast gives both branches of the conditional one common type, the interface pointer that
    // the brain stores. Without ByPriority the first entry wins, whatever its priority.
    EXPECT_EQ(BrainOf(bot).Target, byPriority ? static_cast<Data::Contracts::ITargetable*>(&firstFive) : &three);
  }
}

TEST_F(TaskTest, SortByMassPutsTheHeaviestFirst) {
  Dasher& bot = Spawn(false, Vector3(0.f), 10);
  TestTarget& a = Target(Vector3(2.f, 0.f, 0.f), 2);
  TestTarget& b = Target(Vector3(4.f, 0.f, 0.f), 7);
  TestTarget& c = Target(Vector3(6.f, 0.f, 0.f), 5);
  // Masses 2, 7, 5 must become 7, 5, 2, which is b, c, a. Neither the order of insertion nor the
  // distance from the bot gives that order.
  auto tree = Tree(bot, R"({"type": "SortTargetsByMass", "Targets": {"var": "Food"}})");
  auto& list = tree->Find<AI::Nodes::TransformList>("Food")->Value();
  for (TestTarget* t : {&a, &b, &c}) list.push_back(&t->transform());
  EXPECT_EQ(tree->Tick(), TaskStatus::Success);
  EXPECT_EQ(Entries(*tree, "Food"),
            (std::vector<Platform::Transform*>{&b.transform(), &c.transform(), &a.transform()}));
}

TEST_F(TaskTest, KeepDistanceHoldsSixUnitsOnTheBotsSide) {
  // From x = 2 the bot has to back away and from x = 20 it has to close in, yet both end at x = 6,
  // the kept distance on its own side of the target at x = 0.
  struct Case {
    float botX;
  } cases[] = {{2.f}, {20.f}};
  for (const Case& c : cases) {
    Dasher& bot = Spawn(false, Vector3(c.botX, 0.f, 5.f), 10);
    TestTarget& target = Target(Vector3(0.f, 0.f, 5.f));
    BrainOf(bot).SetTarget(&target);
    auto tree = Tree(bot, R"({"type": "KeepDistanceToTarget"})");
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    const Vector3 dest = BrainOf(bot).MoveDestination();
    EXPECT_NEAR(dest.x, 6.f, 1e-4f) << c.botX;
    EXPECT_NEAR(dest.z, 5.f, 1e-4f) << c.botX;
    BrainOf(bot).RemoveTarget();
    EXPECT_EQ(tree->Tick(), TaskStatus::Failure);
    // Takes this round's bot out of play before the next one is spawned.
    bot.Decommission();
  }
  // With both points equal there is no direction to keep the distance in, so the point itself must
  // come back rather than the result of normalising a zero vector.
  EXPECT_EQ(AI::Nodes::KeepDistanceToTarget::KeptPoint(Vector3(1.f), Vector3(1.f), 6.f), Vector3(1.f));
}

TEST_F(TaskTest, FollowHeadsForTheNearestAvatar) {
  Dasher& bot = Spawn(false, Vector3(0.f), 10);
  TestTarget& target = Target(Vector3(8.f, 0.f, 3.f));
  auto tree = Tree(bot, R"({"type": "FollowTarget"})");
  EXPECT_EQ(tree->Tick(), TaskStatus::Failure);
  BrainOf(bot).SetTarget(&target);
  EXPECT_EQ(tree->Tick(), TaskStatus::Running);
  // No lead is configured and the target stands alone, so the destination is exactly its position
  // and can be compared without a tolerance.
  EXPECT_EQ(BrainOf(bot).MoveDestination(), Vector3(8.f, 0.f, 3.f));
  EXPECT_TRUE(bot.IsMovementStarted());
}

TEST_F(TaskTest, ACopyAcrossTheEdgeIsChasedAsItsRealDasher) {
  const float size = 40.f;
  Arena(size);
  // The arena spans -20 to 20, so the copy stands at 19.3 - 40 = -20.7. That is 2.7 units in x and
  // 2 in z from the bot, about 3.4 in all and within the query's extra range of 4.
  Dasher& prey = Spawn(false, Vector3(19.3f, 0.f, 0.f), 3);
  Dasher& bot = Spawn(false, Vector3(-18.f, 0.f, -2.f), 10);
  // The copies need frames to appear in their places, so this must come before the search for the
  // nearest one.
  Frames(2);
  auto* copy = prey.RealDasher()->GetNearestFakeFor(bot.Position());
  ASSERT_NE(copy, nullptr);
  auto* copyTarget = dynamic_cast<Data::Contracts::ITargetable*>(copy);
  ASSERT_NE(copyTarget, nullptr);
  AIControlledDasher& brain = BrainOf(bot);

  // The food query sees the copy near the west edge, not the real one 37 units east.
  auto find =
      Tree(bot, R"({"type": "HasFoodInRange", "ExtraDetectionRange": 4, "EntityTrmsInRange": {"var": "Food"}})");
  EXPECT_EQ(find->Tick(), TaskStatus::Success);
  EXPECT_EQ(Entries(*find, "Food"), std::vector<Platform::Transform*>{&copy->Transform()});

  // The brain is given the copy itself, as a choice from the food list would do; the steps below
  // then turn it into the real dasher.
  brain.SetTarget(copyTarget);
  EXPECT_EQ(prey.CurrentDasherPursuers(), 1) << "a copy counts its chasers on the real dasher";
  auto isDasher = Tree(bot, R"({"type": "IsTargetDasher"})");
  EXPECT_EQ(isDasher->Tick(), TaskStatus::Failure) << "a copy is no real dasher";
  // The order in the sequence matters: the first node swaps the brain's target from the copy to
  // the real dasher, and the second then picks a destination for that new target in the same tick.
  auto follow =
      Tree(bot, R"({"type": "Sequence", "children": [{"type": "DirectToRealTarget"}, {"type": "FollowTarget"}]})");
  EXPECT_EQ(follow->Tick(), TaskStatus::Running);
  EXPECT_EQ(brain.Target, static_cast<Data::Contracts::ITargetable*>(&prey));
  EXPECT_EQ(isDasher->Tick(), TaskStatus::Success);
  // Through the edge: the destination is the copy west of the bot.
  EXPECT_LT(brain.MoveDestination().x, -20.f);

  // The copies are returned before the real dasher's removal is announced.
  brain.SetTarget(copyTarget);
  // The brain holds the copy again here, not the real dasher that the sequence had put in its
  // place, so the loss of the target has to come through the copy.
  prey.Consume();
  EXPECT_FALSE(brain.HasTarget()) << "the copy goes with its real dasher";
}

// A bigger dasher just across the wrapping edge is as near as one beside
// the bot: its copy's collider reports the real dasher, for threats and prey.
TEST_F(TaskTest, DashersAcrossTheEdgeAreReportedAsTheirRealDashers) {
  Arena(40.f);
  // Standing near a corner puts the bot close to two edges, so one prey or threat wraps in x and
  // the other in z. The copies end up 2.7 and 3 units away, inside the check distance of 6.
  Dasher& bot = Spawn(false, Vector3(-18.f, 0.f, -18.f), 10);
  Dasher& big = Spawn(false, Vector3(19.3f, 0.f, -18.f), 20);  // its copy stands at x = -20.7
  Dasher& small = Spawn(false, Vector3(-18.f, 0.f, 19.f), 4);  // and this one's at z = -21
  Frames(2);
  ASSERT_NE(big.RealDasher()->GetNearestFakeFor(bot.Position()), nullptr);
  struct Case {
    const char* equality;
    Dasher* expected;
  } cases[] = {{"Greater", &big}, {"Less", &small}};
  for (const Case& c : cases) {
    auto t =
        Tree(bot, std::string(R"({"type": "CheckForDashersInRadius", "CheckDistance": 6, "Mass": 10, "Equality": ")") +
                      c.equality + R"(", "Results": {"var": "Dashers"}})");
    EXPECT_EQ(t->Tick(), TaskStatus::Success) << c.equality;
    // Comparing with the real dasher's pointer shows that the copy's collider was resolved to its
    // owner and that the owner is listed just once.
    EXPECT_EQ(t->Find<AI::Nodes::DasherList>("Dashers")->Value(), AI::Nodes::DasherList{c.expected}) << c.equality;
  }
}

// Bots leave the player alone while it starts, and on gentle levels take it
// for prey only when it is near.
TEST_F(TaskTest, ThePlayerIsPreyOnlyOnceNoticed) {
  Dasher& bot = Spawn(false, Vector3(0.f), 10);
  Dasher& player = Spawn(true, Vector3(4.f, 0.f, 0.f), 3);
  // Stays in reach in every case, so the node succeeds even when the player is left out, and the
  // counts below can tell a skipped player from an empty query.
  TestTarget& food = Target(Vector3(0.f, 0.f, 6.f));
  Platform::Physics::SyncTransforms();
  const float now = Platform::Time::time();
  // The player stands 4 units away, so notice distances of 3.9 and 4.1 fall just either side of
  // it. A notice distance of 0 means no limit, as the first case shows.
  struct Case {
    const char* what;
    float unnoticedFor;
    float noticeDistance;
    bool playerListed;
  } cases[] = {
      {"no limits", 0.f, 0.f, true},
      {"starting", 1.f, 0.f, false},
      {"farther than noticed", 0.f, 3.9f, false},
      {"near enough", 0.f, 4.1f, true},
  };
  for (const Case& c : cases) {
    // An unnoticed time of 0 makes the grace end where it starts, so it hides nothing. No frame
    // runs inside the loop, so `now` stays valid for all cases.
    player.SetStartGrace(now, now + c.unnoticedFor);
    BrainOf(bot)._playerNoticeDistance = c.noticeDistance;
    auto find =
        Tree(bot, R"({"type": "HasFoodInRange", "ExtraDetectionRange": 8, "EntityTrmsInRange": {"var": "Food"}})");
    EXPECT_EQ(find->Tick(), TaskStatus::Success) << c.what;
    const auto listed = Entries(*find, "Food");
    EXPECT_EQ(std::count(listed.begin(), listed.end(), &player.Transform()), c.playerListed ? 1 : 0) << c.what;
    EXPECT_EQ(std::count(listed.begin(), listed.end(), &food.transform()), 1) << c.what;
  }
}

// A chase leads a running prey by the time the bot needs to reach it, up to
// its limit; a prey standing still, or a chase without lead, goes for where
// the prey is.
TEST_F(TaskTest, AChaseLeadsARunningPrey) {
  const Vector3 self(0.f), avatar(8.f, 0.f, 0.f), run(0.f, 0.f, 6.f);
  // The lead time is distance over own speed, capped by maxLead: 8 / 8 gives 1 s, and 8 / 4 gives
  // 2 s cut to 1, so both add 1 * 6 to z. A bot with speed 0 has no arrival time and must get the
  // plain avatar position.
  struct Case {
    float ownSpeed, maxLead;
    Vector3 expected;
  } cases[] = {
      {8.f, 2.f, Vector3(8.f, 0.f, 6.f)},  // one second away
      {4.f, 1.f, Vector3(8.f, 0.f, 6.f)},  // two seconds away, led one
      {8.f, 0.f, avatar},
      {0.f, 1.f, avatar},
  };
  for (const Case& c : cases) {
    const Vector3 p = AI::Nodes::FollowTarget::LeadPoint(avatar, self, run, c.ownSpeed, c.maxLead);
    EXPECT_NEAR(glm::distance(p, c.expected), 0.f, 1e-4f) << c.ownSpeed << " " << c.maxLead;
  }
  Dasher& bot = Spawn(false, Vector3(0.f), 10);
  Dasher& prey = Spawn(false, Vector3(8.f, 0.f, 0.f), 3);
  BrainOf(bot).SetTarget(&prey);
  auto follow = Tree(bot, R"({"type": "FollowTarget", "MaxLead": 1})");
  follow->Tick();
  EXPECT_NEAR(glm::distance(BrainOf(bot).MoveDestination(), prey.Position()), 0.f, 1e-3f) << "standing prey";
  // No frame runs before the next tick, so the prey has not moved yet and any shift of the
  // destination comes from the lead alone.
  prey.ForceSetMoveDirection(Vector3(0.f, 0.f, 1.f));
  prey.StartMovement();
  follow->Tick();
  EXPECT_GT(BrainOf(bot).MoveDestination().z, prey.Position().z + 1.f) << "ahead of the running prey";
}

TEST_F(TaskTest, BrainConditionsAndTargetActions) {
  Dasher& bot = Spawn(false, Vector3(0.f), 10);
  Dasher& heavy = Spawn(false, Vector3(5.f, 0.f, 0.f), 20);
  TestTarget& food = Target(Vector3(0.f, 0.f, 5.f), 4);
  AIControlledDasher& brain = BrainOf(bot);
  // Builds a tree for a single tick and drops it at once, so between calls only the brain
  // remembers anything. A node that writes a shared variable needs a tree that is kept, as with
  // `mass` below.
  auto run = [&](const char* node) { return Tree(bot, node)->Tick(); };
  const TaskStatus F = TaskStatus::Failure, S = TaskStatus::Success;

  EXPECT_EQ(run(R"({"type": "HasTarget"})"), F);
  EXPECT_EQ(run(R"({"type": "HasTarget", "Invert": true})"), S);
  EXPECT_EQ(run(R"({"type": "IsTargetConsumable"})"), F);
  EXPECT_EQ(run(R"({"type": "GetTargetMass", "Result": {"var": "Mass"}})"), F);
  brain.SetTarget(&food);
  EXPECT_EQ(run(R"({"type": "HasTarget"})"), S);
  EXPECT_EQ(run(R"({"type": "IsTargetConsumable"})"), S);
  EXPECT_EQ(run(R"({"type": "IsTargetDasher"})"), F);
  auto mass = Tree(bot, R"({"type": "GetTargetMass", "Result": {"var": "Mass"}})");
  EXPECT_EQ(mass->Tick(), S);
  EXPECT_FLOAT_EQ(mass->Find<float>("Mass")->Value(), 4.f);
  // Replaces the food as target and marks the pursuit as forced, although heavy at 20 is too big
  // for the bot at 10 to consume.
  brain.ForcePursuit(&heavy);
  EXPECT_EQ(run(R"({"type": "IsForcePursuit"})"), S);
  EXPECT_EQ(run(R"({"type": "IsTargetConsumable"})"), F) << "heavier than the bot";
  EXPECT_EQ(run(R"({"type": "IsTargetDasher"})"), S);
  EXPECT_EQ(run(R"({"type": "IsBattleMode"})"), F);
  brain.SetBattleMode(true);
  EXPECT_EQ(run(R"({"type": "IsBattleMode"})"), S);
  EXPECT_EQ(run(R"({"type": "RemoveTarget"})"), S);
  EXPECT_FALSE(brain.HasTarget());
  // Removing the target has to end the forced pursuit too, or the mark would carry over to the
  // next target.
  EXPECT_EQ(run(R"({"type": "IsForcePursuit"})"), F);

  // A destination from a transform list, or nothing without one.
  auto dest = Tree(bot, R"({"type": "SetMovementDestination", "TransformList": {"var": "Food"}})");
  EXPECT_EQ(dest->Tick(), F);
  // The same tree is ticked again with one entry added, so the change from Failure to Success
  // comes from the list alone.
  dest->Find<AI::Nodes::TransformList>("Food")->Value().push_back(&food.transform());
  EXPECT_EQ(dest->Tick(), S);
  EXPECT_EQ(brain.MoveDestination(), Vector3(0.f, 0.f, 5.f));
}

// Adds the test arena's navigation graphs to the base fixture, whose constructor has already set
// the masks.
class FleeTest : public TaskTest {
 protected:
  FleeTest() { Platform::PathFinder::AddGraphs(NavTest::TestArenaBytes()); }
};

TEST_F(FleeTest, OneThreatDueEastSendsTheBotWestAtMostOncePerSecond) {
  // Open ground south of the test arena's wall.
  Dasher& bot = Spawn(false, Vector3(0.f, 0.f, -16.f), 5);
  Dasher& threat = Spawn(false, Vector3(4.f, 0.f, -16.f), 20);
  auto tree = Tree(bot, R"({"type": "FleeFromDashers", "FleeFrom": {"var": "Dashers"}})");
  EXPECT_EQ(tree->Tick(), TaskStatus::Failure) << "nothing to flee from";
  // The list is filled by hand in place of a radius check, so the test covers only the choice of
  // the flee point.
  tree->Find<AI::Nodes::DasherList>("Dashers")->Value() = {&threat};

  std::vector<Vector3> chosen;
  const float start = Platform::Time::time();
  while (Platform::Time::time() - start < 3.f) {
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    const Vector3 dest = BrainOf(bot).MoveDestination();
    // The tree is ticked every frame, but only a change of destination is stored, so the size of
    // `chosen` counts the picks rather than the ticks.
    if (chosen.empty() || dest != chosen.back()) chosen.push_back(dest);
    // Keep the bot in place so the geometry stays as set.
    bot.Transform().SetPosition(Vector3(0.f, 0.f, -16.f));
    Frames(1);
  }
  // At most one point per second over three seconds (picks at 0, 1, 2 s and
  // perhaps one at the very end).
  EXPECT_GE(chosen.size(), 3u);
  EXPECT_LE(chosen.size(), 4u);
  for (const Vector3& p : chosen) {
    // Ten samples of a disc of radius 11 centred 2 units west: the farthest
    // west of them lies well beyond 5 units.
    EXPECT_LT(p.x, -5.f) << "far west of the bot";
    // These two limits match the rule for discarded points: farther than 1 unit from a threat and
    // at least 3 from the bot.
    EXPECT_GT(glm::distance(p, threat.Position()), 1.f);
    EXPECT_GE(glm::distance(p, bot.Position()), 3.f);
  }
}

// The threat's copy across the east edge is the one beside the bot: the bot
// runs west from it, not east through the edge onto the real dasher.
TEST_F(FleeTest, AThreatAcrossTheEdgeIsFledFromItsCopy) {
  Arena(40.f);
  Dasher& bot = Spawn(false, Vector3(16.5f, 0.f, -16.f), 5);
  // Its copy stands at -18 + 40 = 22, which is 5.5 units east of the bot, while the real one is
  // 34.5 units to the west. Fleeing from the real position would send the bot east, towards the
  // copy.
  Dasher& threat = Spawn(false, Vector3(-18.f, 0.f, -16.f), 20);
  Frames(2);
  ASSERT_LT(glm::distance(threat.GetNearestAvatarFor(bot.Position()).position(), Vector3(22.f, 0.f, -16.f)), 1e-3f);
  auto tree = Tree(bot, R"({"type": "FleeFromDashers", "FleeFrom": {"var": "Dashers"}})");
  tree->Find<AI::Nodes::DasherList>("Dashers")->Value() = {&threat};
  EXPECT_EQ(tree->Tick(), TaskStatus::Running);
  // The bot starts at 16.5 and a flee point lies at least 3 units away, so a run to the west must
  // end below 13.5.
  EXPECT_LT(BrainOf(bot).MoveDestination().x, 16.5f - 3.f);
}

// Calls the static check directly with fixed points, so it needs neither a world nor the random
// sampling of the node.
TEST(FleePointTest, PointsAtAThreatOrNearTheBotAreDiscarded) {
  const Vector3 self(0.f);
  const Vector3 threats[] = {Vector3(4.f, 0.f, 0.f), Vector3(-10.f, 0.f, 0.f)};
  // The two limits treat equality differently: exactly 3 units from the bot is kept, while exactly
  // 1 unit from a threat is discarded. The last point is about 0.7 from the eastern threat and 4.5
  // from the bot, so only the threat rules it out.
  const struct {
    Vector3 point;
    bool discarded;
  } cases[] = {
      {Vector3(-6.f, 0.f, 0.f), false},   {Vector3(-2.9f, 0.f, 0.f), true},  // within 2 + 1 of the bot
      {Vector3(0.f, 0.f, 3.f), false},                                       // exactly 3 away
      {Vector3(-10.9f, 0.f, 0.f), true},                                     // at the western threat
      {Vector3(-11.f, 0.f, 0.f), true},                                      // 1 unit counts as at it
      {Vector3(-11.2f, 0.f, 0.f), false}, {Vector3(4.5f, 0.f, 0.5f), true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AI::Nodes::FleeFromDashers::Discarded(c.point, self, threats, 2.f), c.discarded)
        << c.point.x << " " << c.point.z;
}

TEST_F(TaskTest, WanderKeepsItsPointForFiveSecondsUnlessTheBotArrives) {
  auto& centre = Make("Centre");
  centre.transform().SetPosition(Vector3(100.f, 0.f, 0.f));
  // The object is inactive while LevelCenter is added, so the size is already set when activation
  // makes the centre take effect.
  centre.SetActive(false);
  centre.AddComponent<Levels::LevelCenter>()._levelSize = 40.f;
  centre.SetActive(true);
  ASSERT_EQ(Levels::LevelCenter::LevelSize(), 40.f);

  // The bot is 150 units from the centre and the points lie within 40 of it, so it cannot be near
  // its point by chance. The centre at x = 100 also shows that points are taken around the level's
  // centre and not around the bot or the origin.
  Dasher& bot = Spawn(false, Vector3(-50.f, 0.f, 0.f), 5);
  auto tree = Tree(bot, R"({"type": "Wander"})");
  EXPECT_EQ(tree->Tick(), TaskStatus::Success);
  const Vector3 first = BrainOf(bot).MoveDestination();
  EXPECT_LE(glm::distance(first, Vector3(100.f, 0.f, 0.f)), 40.f);
  EXPECT_EQ(first.y, 0.f);
  // Ticked five times a second, it keeps the point until 5 s have passed.
  const float start = Platform::Time::time();
  // Negative means no change seen yet. If the point never changes, the value stays at -1 and the
  // lower bound below fails.
  float changedAfter = -1.f;
  while (Platform::Time::time() - start < 6.f && changedAfter < 0.f) {
    Seconds(0.2f);
    // Undoes the walking done in the last step, so only the passing of time can cause a new point.
    bot.Transform().SetPosition(Vector3(-50.f, 0.f, 0.f));
    tree->Tick();
    if (BrainOf(bot).MoveDestination() != first) changedAfter = Platform::Time::time() - start;
  }
  EXPECT_GE(changedAfter, 5.f);
  // Changes are noticed only once per 0.2 s step, so a change due at 5 s may show up as late as
  // about 5.2 s.
  EXPECT_LE(changedAfter, 5.25f);

  // Arriving picks a new point at once.
  const Vector3 second = BrainOf(bot).MoveDestination();
  bot.Transform().SetPosition(second);
  // Lets the world take in the new position; the bot may move during that frame, so it is put back
  // on the point before the tick. One frame is far less than 5 s, so the new point can only come
  // from arriving.
  Frames(1);
  bot.Transform().SetPosition(second);
  tree->Tick();
  EXPECT_NE(BrainOf(bot).MoveDestination(), second);
}

}  // namespace
