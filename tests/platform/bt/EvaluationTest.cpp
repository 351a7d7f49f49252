/*
 * Plays small behavior trees tick by tick and compares both the returned status and the exact
 * order in which tasks start, run and end. Each row of the three tables is a Case that names a
 * tree in JSON, its variables and its steps; Play loads the tree with probe tasks and walks
 * through the steps. A probe answers with the value of the variable that has its label, so a step
 * steers the tree by setting variables. In the journal "a+" is a start, "a" a run and "a-" an end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Probes.h"
#include "platform/bt/BehaviorTree.h"

namespace {

using namespace BtTest;
using Platform::BT::BehaviorTree;
using Platform::BT::TaskRegistry;
using Platform::BT::TaskStatus;

// One table row. Each label used by a probe in root must also be listed in labels, since that list
// becomes the tree's variables. The steps share one tree, so running children, repeat counts and
// set values carry over from one step to the next; a step lists only what changes.
struct Case {
  const char* name;
  std::string root;
  std::vector<std::string> labels;
  std::vector<Step> steps;
};

// Lets gtest print a failing parameter by its name, and not as raw bytes.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

// Gives failure messages a word for the status. Whatever is neither Success nor Failure is shown
// as Running, so a further status would need its own branch here.
const char* Name(TaskStatus s) {
  return s == TaskStatus::Success ? "Success" : s == TaskStatus::Failure ? "Failure" : "Running";
}

// Loads the case's tree and plays its steps: set results, tick, compare.
void Play(const Case& c) {
  // Each case gets its own registry, and the probes must be in it before Load, which looks up the
  // task types named in the JSON.
  TaskRegistry registry;
  RegisterProbes(registry);
  // Builds the tree file as text. Labels a and b give two SharedInt entries separated by a comma,
  // followed by the root node. Labels are pasted in without escaping, so they must not contain
  // quotes or backslashes.
  std::string file = R"({"variables": [)";
  for (std::size_t i = 0; i < c.labels.size(); ++i)
    file += (i ? ", " : "") + (R"({"name": ")" + c.labels[i] + R"(", "kind": "SharedInt", "value": 1})");
  // Every variable starts at 1, which the probes answer as success. That is why a step with an
  // empty set list still expects its tasks to succeed.
  file += R"(], "root": )" + c.root + "}";
  auto tree = BehaviorTree::Load(file, "case.json", registry, nullptr);
  // An ASSERT leaves only Play, which is enough because the test bodies do nothing after it. The
  // message holds the whole generated file, so a bad row can be read at once.
  ASSERT_NE(tree, nullptr) << file;
  tree->Awake();
  // Drops whatever was journaled up to here, so that step 0 is compared only with what its own
  // tick wrote.
  TakeJournal();
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    // Values are set before the tick and stay until a later step changes them. A label missing
    // from the case's list fails here and not as a puzzling journal.
    for (auto& [label, result] : step.set) ASSERT_TRUE(tree->Set<int>(label, result));
    TaskStatus status = tree->Tick();
    // The journal is taken after every tick, so each step's expectation holds that tick alone.
    std::string journal = TakeJournal();
    // One side is made a std::string so that the text is compared; two plain char pointers would
    // be compared by address.
    EXPECT_EQ(Name(status), std::string(Name(step.expect))) << "step " << i << "\n" << tree->Describe();
    EXPECT_EQ(journal, step.journal) << "step " << i << "\n" << tree->Describe();
  }
}

// The three fixtures are empty and differ only in name: each binds one table to Play and gives it
// a test group of its own.
class CompositeTest : public ::testing::TestWithParam<Case> {};
TEST_P(CompositeTest, PlaysOut) { Play(GetParam()); }

// Short names for the status that Tick should return. They are not the integers that a step writes
// into the variables.
const auto Success = TaskStatus::Success;
const auto Failure = TaskStatus::Failure;
const auto Running = TaskStatus::Running;

// Rules for composites without aborts. A running child is resumed, and finished siblings before it
// are not run again: with b running, the second tick of the sequence journals only "b". In the
// failing parallel all three children run at first; then b fails, and the tick reads "a b b- a-
// c-": a still ran, c did not, and both were ended after b. A conditional may not stay running:
// such an answer ends it and counts as failure. A root that finished starts afresh on the next
// tick.
INSTANTIATE_TEST_SUITE_P(
    Composites, CompositeTest,
    ::testing::Values(Case{"sequence runs children in order",
                           Node("Sequence", {Act("a"), Act("b")}),
                           {"a", "b"},
                           {{{}, Success, "a+ a a- b+ b b-"}}},
                      Case{"sequence stops at the first failure",
                           Node("Sequence", {Act("a"), Act("b")}),
                           {"a", "b"},
                           {{{{"a", F}}, Failure, "a+ a a-"}}},
                      Case{"sequence resumes its running child",
                           Node("Sequence", {Act("a"), Act("b")}),
                           {"a", "b"},
                           {{{{"b", R}}, Running, "a+ a a- b+ b"}, {{}, Running, "b"}, {{{"b", S}}, Success, "b b-"}}},
                      Case{"a finished root starts again on the next tick",
                           Node("Sequence", {Act("a")}),
                           {"a"},
                           {{{}, Success, "a+ a a-"}, {{}, Success, "a+ a a-"}}},
                      Case{"selector stops at the first success",
                           Node("Selector", {Act("a"), Act("b")}),
                           {"a", "b"},
                           {{{}, Success, "a+ a a-"}}},
                      Case{"selector tries the next child after a failure",
                           Node("Selector", {Act("a"), Act("b")}),
                           {"a", "b"},
                           {{{{"a", F}}, Success, "a+ a a- b+ b b-"}}},
                      Case{"selector fails when every child fails",
                           Node("Selector", {Act("a"), Act("b")}),
                           {"a", "b"},
                           {{{{"a", F}, {"b", F}}, Failure, "a+ a a- b+ b b-"}}},
                      Case{"selector resumes its running child",
                           Node("Selector", {Act("a"), Act("b")}),
                           {"a", "b"},
                           {{{{"a", F}, {"b", R}}, Running, "a+ a a- b+ b"}, {{{"b", F}}, Failure, "b b-"}}},
                      Case{"parallel runs every unfinished child each tick",
                           Node("Parallel", {Act("a"), Act("b")}),
                           {"a", "b"},
                           {{{{"a", R}, {"b", R}}, Running, "a+ a b+ b"},
                            {{{"a", S}}, Running, "a a- b"},
                            {{{"b", S}}, Success, "b b-"}}},
                      Case{"parallel fails at the first failure and ends the others",
                           Node("Parallel", {Act("a"), Act("b"), Act("c")}),
                           {"a", "b", "c"},
                           {{{{"a", R}, {"b", R}, {"c", R}}, Running, "a+ a b+ b c+ c"},
                            {{{"b", F}}, Failure, "a b b- a- c-"}}},
                      Case{"parallel succeeds when every child does",
                           Node("Parallel", {Act("a"), Act("b")}),
                           {"a", "b"},
                           {{{}, Success, "a+ a a- b+ b b-"}}},
                      Case{"a conditional that answers running counts as failure",
                           Node("Sequence", {Cond("c"), Act("a")}),
                           {"c", "a"},
                           {{{{"c", R}}, Failure, "c+ c c-"}}}),
    RowName<Case>);

// Here the second tick matters most: the first leaves a task running, and the next shows which
// conditionals are looked at again and what their change ends.
class AbortTest : public ::testing::TestWithParam<Case> {};
TEST_P(AbortTest, PlaysOut) { Play(GetParam()); }

// Extra JSON members that Node puts into a composite. Self watches conditionals while the
// composite's own child runs, LowerPriority while a later sibling branch runs, and Both does the
// two. A node without the member watches nothing.
const std::string kSelf = R"("abortType": "Self")";
const std::string kLower = R"("abortType": "LowerPriority")";
const std::string kBoth = R"("abortType": "Both")";

// Watched conditionals are evaluated before the running task, and only a changed result interrupts
// it. In the first row c turns to failure, so the tick reads "c+ c c- a-": a is ended without
// another run, and c's new answer is used without asking twice. With LowerPriority, c turning to
// success gives "c+ c c- b- x+ x": b ends before x starts. Only conditionals reached in the
// branch's latest run are watched, and a nested composite needs the abort type too. Looking stops
// at the first change, so in the last row c2 is never asked.
INSTANTIATE_TEST_SUITE_P(
    Aborts, AbortTest,
    ::testing::Values(
        Case{"self: a changed conditional ends the running child",
             Node("Sequence", {Cond("c"), Act("a")}, kSelf),
             {"c", "a"},
             {{{{"a", R}}, Running, "c+ c c- a+ a"}, {{{"c", F}}, Failure, "c+ c c- a-"}}},
        Case{"self: an unchanged conditional lets the child run on",
             Node("Sequence", {Cond("c"), Act("a")}, kSelf),
             {"c", "a"},
             {{{{"a", R}}, Running, "c+ c c- a+ a"}, {{}, Running, "c+ c c- a"}}},
        Case{"none: conditionals are not looked at again",
             Node("Sequence", {Cond("c"), Act("a")}),
             {"c", "a"},
             {{{{"a", R}}, Running, "c+ c c- a+ a"}, {{{"c", F}}, Running, "a"}}},
        Case{"self: the branch goes on from the changed conditional's new result",
             Node("Selector", {Cond("c"), Act("a")}, kSelf),
             {"c", "a"},
             {{{{"c", F}, {"a", R}}, Running, "c+ c c- a+ a"}, {{{"c", S}}, Success, "c+ c c- a-"}}},
        Case{"self: conditionals are looked at in order, the first change wins",
             Node("Sequence", {Cond("c1"), Cond("c2"), Act("a")}, kSelf),
             {"c1", "c2", "a"},
             {{{{"a", R}}, Running, "c1+ c1 c1- c2+ c2 c2- a+ a"}, {{{"c2", F}}, Failure, "c1+ c1 c1- c2+ c2 c2- a-"}}},
        Case{"lower priority: a higher branch that now passes ends the running one",
             Node("Selector", {Node("Sequence", {Cond("c"), Act("x")}, kLower), Act("b")}),
             {"c", "x", "b"},
             {{{{"c", F}, {"b", R}}, Running, "c+ c c- b+ b"}, {{{"c", S}, {"x", R}}, Running, "c+ c c- b- x+ x"}}},
        Case{"lower priority: an unchanged higher branch lets the lower one run on",
             Node("Selector", {Node("Sequence", {Cond("c"), Act("x")}, kLower), Act("b")}),
             {"c", "x", "b"},
             {{{{"c", F}, {"b", R}}, Running, "c+ c c- b+ b"}, {{}, Running, "c+ c c- b"}}},
        Case{"lower priority: conditionals the branch never reached are not evaluated",
             Node("Selector", {Node("Sequence", {Cond("c1"), Cond("c2"), Act("x")}, kLower), Act("b")}),
             {"c1", "c2", "x", "b"},
             // c2 ran in the first tick's run but not in the second's: it is not watched.
             {{{{"c2", F}}, Success, "c1+ c1 c1- c2+ c2 c2- b+ b b-"},
              {{{"c1", F}, {"b", R}}, Running, "c1+ c1 c1- b+ b"},
              {{{"c2", S}}, Running, "c1+ c1 c1- b"}}},
        Case{"lower priority: ends the deepest running task of the lower branch",
             Node("Selector",
                  {Node("Sequence", {Cond("c"), Act("x")}, kLower), Node("Sequence", {Act("b1"), Act("b2")})}),
             {"c", "x", "b1", "b2"},
             {{{{"c", F}, {"b2", R}}, Running, "c+ c c- b1+ b1 b1- b2+ b2"},
              {{{"c", S}, {"x", R}}, Running, "c+ c c- b2- x+ x"}}},
        Case{"lower priority: a nested composite with the same abort type watches through its parent",
             Node("Selector",
                  {Node("Sequence", {Node("Sequence", {Cond("c"), Act("x")}, kLower), Act("y")}, kLower), Act("b")}),
             {"c", "x", "y", "b"},
             {{{{"c", F}, {"b", R}}, Running, "c+ c c- b+ b"}, {{{"c", S}, {"x", R}}, Running, "c+ c c- b- x+ x"}}},
        Case{
            "lower priority: a nested composite without it does not",
            Node("Selector", {Node("Sequence", {Node("Sequence", {Cond("c"), Act("x")}), Act("y")}, kLower), Act("b")}),
            {"c", "x", "y", "b"},
            {{{{"c", F}, {"b", R}}, Running, "c+ c c- b+ b"}, {{{"c", S}, {"x", R}}, Running, "b"}}},
        Case{"self only does not watch from a lower-priority branch",
             Node("Selector", {Node("Sequence", {Cond("c"), Act("x")}, kSelf), Act("b")}),
             {"c", "x", "b"},
             {{{{"c", F}, {"b", R}}, Running, "c+ c c- b+ b"}, {{{"c", S}}, Running, "b"}}},
        Case{"lower priority only does not abort its own children",
             Node("Sequence", {Cond("c"), Act("x")}, kLower),
             {"c", "x"},
             {{{{"x", R}}, Running, "c+ c c- x+ x"}, {{{"c", F}}, Running, "x"}}},
        Case{"both: aborts its own running child",
             Node("Sequence", {Cond("c"), Act("a")}, kBoth),
             {"c", "a"},
             {{{{"a", R}}, Running, "c+ c c- a+ a"}, {{{"c", F}}, Failure, "c+ c c- a-"}}},
        Case{"both: aborts a lower-priority branch",
             Node("Selector", {Node("Sequence", {Cond("c"), Act("x")}, kBoth), Act("b")}),
             {"c", "x", "b"},
             {{{{"c", F}, {"b", R}}, Running, "c+ c c- b+ b"}, {{{"c", S}, {"x", R}}, Running, "c+ c c- b- x+ x"}}},
        Case{"an inverted conditional is watched too",
             Node("Sequence", {Node("Inverter", {Cond("c")}), Act("a")}, kSelf),
             {"c", "a"},
             {{{{"c", F}, {"a", R}}, Running, "c+ c c- a+ a"}, {{{"c", S}}, Failure, "c+ c c- a-"}}},
        Case{"an action is never re-evaluated",
             Node("Sequence", {Act("p"), Act("a")}, kSelf),
             {"p", "a"},
             {{{{"a", R}}, Running, "p+ p p- a+ a"}, {{{"p", F}}, Running, "a"}}},
        Case{"parallel self: a changed conditional restarts the parallel",
             Node("Parallel", {Cond("c"), Act("a")}, kSelf),
             {"c", "a"},
             {{{{"a", R}}, Running, "c+ c c- a+ a"}, {{{"c", F}}, Failure, "c+ c c- a-"}}},
        Case{"the change nearest the root wins",
             Node("Selector",
                  {Node("Sequence", {Cond("c1"), Act("x")}, kLower), Node("Sequence", {Cond("c2"), Act("b")}, kSelf)}),
             {"c1", "x", "c2", "b"},
             {{{{"c1", F}, {"b", R}}, Running, "c1+ c1 c1- c2+ c2 c2- b+ b"},
              {{{"c1", S}, {"c2", F}, {"x", R}}, Running, "c1+ c1 c1- b- x+ x"}}}),
    RowName<Case>);

// Decorators have one child, so these rows show how its result is changed and how often it is run.
class DecoratorTest : public ::testing::TestWithParam<Case> {};
TEST_P(DecoratorTest, PlaysOut) { Play(GetParam()); }

// A running child passes through the inverter and the return decorators unchanged. A repeater does
// at most one child run per tick and answers Running until the last: count 3 gives Running,
// Running, Success, and the fourth tick begins a new count. Ticks in which the child is still
// running do not count. In the row that ignores failures, a stays at failure for both runs and the
// repeater still succeeds. UntilFailure answers Success when its child fails. The last row shows
// that an abort reaches through a decorator and ends the child below it.
INSTANTIATE_TEST_SUITE_P(
    Decorators, DecoratorTest,
    ::testing::Values(
        Case{"inverter turns success into failure", Node("Inverter", {Act("a")}), {"a"}, {{{}, Failure, "a+ a a-"}}},
        Case{"inverter turns failure into success",
             Node("Inverter", {Act("a")}),
             {"a"},
             {{{{"a", F}}, Success, "a+ a a-"}}},
        Case{"inverter passes running through",
             Node("Inverter", {Act("a")}),
             {"a"},
             {{{{"a", R}}, Running, "a+ a"}, {{{"a", S}}, Failure, "a a-"}}},
        Case{"return success over a failure",
             Node("ReturnSuccess", {Act("a")}),
             {"a"},
             {{{{"a", F}}, Success, "a+ a a-"}}},
        Case{"return failure over a success", Node("ReturnFailure", {Act("a")}), {"a"}, {{{}, Failure, "a+ a a-"}}},
        Case{"return failure passes running through",
             Node("ReturnFailure", {Act("a")}),
             {"a"},
             {{{{"a", R}}, Running, "a+ a"}}},
        Case{"repeater runs its child count times, one run per tick",
             Node("Repeater", {Act("a")}, R"("count": 3)"),
             {"a"},
             {{{}, Running, "a+ a a-"}, {{}, Running, "a+ a a-"}, {{}, Success, "a+ a a-"}, {{}, Running, "a+ a a-"}}},
        Case{"repeater waits for a running child",
             Node("Repeater", {Act("a")}, R"("count": 2)"),
             {"a"},
             {{{{"a", R}}, Running, "a+ a"}, {{{"a", S}}, Running, "a a-"}, {{}, Success, "a+ a a-"}}},
        Case{"repeater ends on failure when asked",
             Node("Repeater", {Act("a")}, R"("count": 3, "endOnFailure": true)"),
             {"a"},
             {{{{"a", F}}, Failure, "a+ a a-"}}},
        Case{"repeater ignores failures otherwise",
             Node("Repeater", {Act("a")}, R"("count": 2)"),
             {"a"},
             {{{{"a", F}}, Running, "a+ a a-"}, {{}, Success, "a+ a a-"}}},
        Case{"repeater forever never finishes",
             Node("Repeater", {Act("a")}, R"("count": 1, "repeatForever": true)"),
             {"a"},
             {{{}, Running, "a+ a a-"}, {{}, Running, "a+ a a-"}, {{{"a", F}}, Running, "a+ a a-"}}},
        Case{"until failure repeats while the child succeeds",
             Node("UntilFailure", {Act("a")}),
             {"a"},
             {{{}, Running, "a+ a a-"}, {{}, Running, "a+ a a-"}, {{{"a", F}}, Success, "a+ a a-"}}},
        Case{"a decorator ends its running child with the branch",
             Node("Sequence", {Cond("c"), Node("Inverter", {Act("a")})}, kSelf),
             {"c", "a"},
             {{{{"a", R}}, Running, "c+ c c- a+ a"}, {{{"c", F}}, Failure, "c+ c c- a-"}}}),
    RowName<Case>);

}  // namespace
