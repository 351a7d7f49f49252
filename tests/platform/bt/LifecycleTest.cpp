/*
 * Checks when a behavior tree wakes, starts, updates and ends its tasks, mostly by comparing the
 * text that probe tasks append to one process-wide journal. The fixture registers the probes, and
 * Load builds a tree whose int variables decide what the probes return. A test sets those
 * variables, ticks or stops the tree, then takes the journal, which also empties it for the next
 * check. The last test counts allocations over many ticks instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "Probes.h"
#include "platform/bt/BehaviorTree.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

namespace {

using namespace BtTest;
using namespace Platform::BT;

class OwnerProbe final : public Action {
 public:
  // Kept outside the task so the test can reset and read it without a pointer to the task.
  static Platform::GameObject*& Seen() {
    static Platform::GameObject* seen = nullptr;
    return seen;
  }
  void OnAwake() override { Seen() = Owner(); }
  TaskStatus OnUpdate() override { return Owner() == Seen() ? TaskStatus::Success : TaskStatus::Failure; }
};

class LifecycleTest : public TestSupport::EngineFixture {
 protected:
  LifecycleTest() {
    RegisterProbes(registry);
    registry.Register<OwnerProbe>("OwnerProbe");
    // The journal outlives a test, so leftovers from an earlier one are dropped here.
    TakeJournal();
  }
  std::unique_ptr<BehaviorTree> Load(const std::string& root, std::initializer_list<std::string> labels,
                                     Platform::GameObject* owner = nullptr) {
    auto tree = BehaviorTree::Load(File(root, labels), "life.json", registry, owner);
    EXPECT_NE(tree, nullptr);
    return tree;
  }
  TaskRegistry registry;
};

TEST_F(LifecycleTest, AwakeRunsOnceInFileOrderBeforeTheFirstUpdate) {
  auto tree = Load(Node("Sequence", {Act("a"), Node("Selector", {Cond("b"), Act("c")})}), {"a", "b", "c"});
  ASSERT_TRUE(tree);
  EXPECT_EQ(TakeJournal(), "");  // loading alone wakes nothing
  tree->Tick();
  EXPECT_EQ(TakeJournal(), "a! b! c! a+ a a- b+ b b-");
  // The first tick already woke the tasks, so this adds no second round of "!" marks.
  tree->Awake();
  tree->Tick();
  EXPECT_EQ(TakeJournal(), "a+ a a- b+ b b-");
}

TEST_F(LifecycleTest, TasksRunOnTheOwnerGivenAtLoad) {
  Platform::GameObject& bot = Make("bot");
  auto tree = Load(R"({"type": "OwnerProbe"})", {}, &bot);
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->Owner(), &bot);
  OwnerProbe::Seen() = nullptr;
  tree->Awake();
  EXPECT_EQ(OwnerProbe::Seen(), &bot);
  EXPECT_EQ(tree->Tick(), TaskStatus::Success);
}

TEST_F(LifecycleTest, StopEndsTheRunningBranchAndTheNextTickStartsAfresh) {
  auto tree = Load(Node("Sequence", {Act("a"), Node("Parallel", {Act("b"), Act("c")})}), {"a", "b", "c"});
  ASSERT_TRUE(tree);
  tree->Set("b", R);
  tree->Set("c", R);
  tree->Tick();
  TakeJournal();
  EXPECT_TRUE(tree->IsRunning());
  tree->Stop();
  EXPECT_EQ(TakeJournal(), "b- c-");
  EXPECT_FALSE(tree->IsRunning());
  tree->Stop();
  EXPECT_EQ(TakeJournal(), "");
  tree->Tick();
  // The sequence begins again at a, though a had already succeeded before the stop.
  EXPECT_EQ(TakeJournal(), "a+ a a- b+ b c+ c");
}

TEST_F(LifecycleTest, TickingAllocatesNothing) {
  // Every node type and abort kind, with results that change each tick.
  const std::string lower = R"("abortType": "LowerPriority")";
  auto tree =
      Load(Node("Selector",
                {Node("Sequence", {Cond("c1"), Node("Inverter", {Cond("c2")}), Act("a")}, R"("abortType": "Both")"),
                 Node("Sequence", {Cond("c3"), Node("Repeater", {Act("b")}, R"("count": 3)")}, lower),
                 Node("Parallel", {Node("UntilFailure", {Act("d")}), Node("ReturnSuccess", {Act("e")}),
                                   Node("ReturnFailure", {R"({"type": "CompareSharedInt", "variable": {"var": "c1"},
                                   "operation": "LessThan", "compareTo": 5})"}),
                                   R"({"type": "SetSharedInt", "variable": {"var": "e"}, "value": {"var": "c3"}})"}),
                 Node("Repeater", {Act("f")}, R"("repeatForever": true)")}),
           {"c1", "c2", "c3", "a", "b", "d", "e", "f"});
  ASSERT_TRUE(tree);
  // e is missing because the tree sets it itself from c3.
  SharedInt* vars[] = {tree->Find<int>("c1"), tree->Find<int>("c2"), tree->Find<int>("c3"), tree->Find<int>("a"),
                       tree->Find<int>("b"),  tree->Find<int>("d"),  tree->Find<int>("f")};
  // Room is taken up front, and each round clears the text, so the probes' own writes don't count
  // as allocations.
  Journal().reserve(1 << 16);
  // Waking happens on the first tick, so it is kept out of the count.
  tree->Tick();
  int statuses[3] = {};
  {
    TestSupport::AllocationCounter counter;
    for (int tick = 0; tick < 300; ++tick) {
      // Integer division gives the variables different rhythms: the first changes every 3 ticks,
      // the third on each tick. At tick 4 with v = 1, 4 * 2 / 3 is 2, plus 1 is 3, and 3 % 3 is 0,
      // Failure.
      for (int v = 0; v < 7; ++v) vars[v]->SetValue((tick * (v + 1) / 3 + v) % 3);
      statuses[static_cast<int>(tree->Tick())]++;
      Journal().clear();
    }
    EXPECT_EQ(counter.count(), 0u);
  }
  // The pattern went through every outcome, so the loop exercised more than one path.
  EXPECT_GT(statuses[0] + statuses[1], 0);
  EXPECT_GT(statuses[2], 0);
}

}  // namespace
