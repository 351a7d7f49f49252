/*
 * Feeds broken tree files to the loader and checks that they are refused with a null result and
 * one error line that says where the fault lies. Most cases are rows of a table, run through one
 * parameterized test that compares the whole log line. The separate tests after it cover what a
 * row can't express well: generated nesting, unusual registrations and a path on disk. Log capture
 * has to begin before the step under test and after any setup whose output shouldn't count, and
 * console output is off in between.
 */
#include <gtest/gtest.h>

#include <string>

#include "Probes.h"
#include "platform/bt/BehaviorTree.h"
#include "platform/log/LogCapture.h"

namespace {

using namespace BtTest;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::BT::BehaviorTree;
using Platform::BT::TaskRegistry;
using Platform::BT::TreeAsset;

struct Refusal {
  // Also becomes the gtest name through RowName, so two rows must still differ once spaces and
  // punctuation turn into '_'.
  const char* name;
  std::string file;
  std::string line;  // the one error line, without "BehaviorTree:: bad.json: " and "; tree refused"
};

// Lets gtest print a failing row by its name instead of dumping the struct's contents.
std::ostream& operator<<(std::ostream& out, const Refusal& r) { return out << r.name; }

class LoadRefusalTest : public ::testing::TestWithParam<Refusal> {
 protected:
  LoadRefusalTest() {
    // Errors are expected here, so they are kept off the console; LogCapture still receives them.
    Platform::Log::SetConsoleEnabled(false);
    // Adds just Act and Cond. Sequence, Inverter, CompareSharedInt and their like are already
    // known to a new registry.
    RegisterProbes(registry);
  }
  ~LoadRefusalTest() override { Platform::Log::SetConsoleEnabled(true); }
  TaskRegistry registry;
};

TEST_P(LoadRefusalTest, RefusedWithOneLineNamingFileAndNode) {
  LogCapture log;
  auto asset = TreeAsset::Load(GetParam().file, "bad.json", registry);
  EXPECT_EQ(asset, nullptr);
  // Fatal on a mismatch, because the next lines index entry 0. The count also catches a loader
  // that goes on after the first fault and reports more.
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
  // The match is exact. For the row "no root" the full text is: BehaviorTree:: bad.json: file: no
  // "root" node; tree refused. A change to the loader's wording has to be made in the table as
  // well.
  EXPECT_EQ(log.Entries()[0].text, "BehaviorTree:: bad.json: " + GetParam().line + "; tree refused");
}

// Goes between the braces of a file object, which each user adds itself. It declares a so that
// Act("a") can bind its result; f is there to be bound where an int is wanted.
const std::string kVars = R"("variables": [{"name": "a", "kind": "SharedInt"}, {"name": "f", "kind": "SharedFloat"}])";

// The part before the message tells where loading stopped. Inside the tree it is a path with
// indexes from 0: root/Selector[1]/Sequence[0]/FindFood is the first child of the Sequence that is
// the Selector's second child. A node whose type can't be read ends at its index, as in
// root/Sequence[0]. Faults in one variable use variables[n], and faults of the whole file use
// file. Some rows, such as "bad abort type", hold Act("a") without declaring a and still expect
// the parent's error, so a node's own fields must be checked before its children are bound.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadRefusalTest,
    ::testing::Values(
        Refusal{"not json", R"({"root": {"type": "Act", )", "file: not valid JSON"},
        Refusal{"not an object", R"([1, 2])", "file: the file is not a JSON object"},
        Refusal{"no root", "{" + kVars + "}", "file: no \"root\" node"},
        Refusal{"unknown top-level key", R"({"root": {"type": "Act", "label": "x"}, "roots": 1})",
                "file: unknown key \"roots\""},
        Refusal{"unknown task deep in the tree",
                "{" + kVars + R"(, "root": )" +
                    Node("Selector", {Act("a"), Node("Sequence", {R"({"type": "FindFood"})", Act("a")})}) + "}",
                "root/Selector[1]/Sequence[0]/FindFood: unknown task type \"FindFood\""},
        Refusal{"node without type", R"({"root": {"type": "Sequence", "children": [{"label": "x"}]}})",
                "root/Sequence[0]: a node needs a \"type\""},
        Refusal{"node that is not an object", R"({"root": {"type": "Sequence", "children": [3]}})",
                "root/Sequence[0]: a node must be a JSON object"},
        Refusal{"unknown variable", R"({"root": {"type": "Act", "label": "x", "result": {"var": "nope"}}})",
                "root/Act: field \"result\": unknown variable \"nope\""},
        Refusal{"variable of another kind",
                "{" + kVars + R"(, "root": {"type": "Act", "label": "x", "result": {"var": "f"}}})",
                "root/Act: field \"result\": variable \"f\" is a SharedFloat, not a SharedInt"},
        Refusal{"binding of a bad shape", R"({"root": {"type": "Act", "label": "x", "result": {"name": "a"}}})",
                "root/Act: field \"result\": expected {\"var\": \"<name>\"} or a value"},
        Refusal{"literal of the wrong type", R"({"root": {"type": "Act", "label": "x", "result": 1.5}})",
                "root/Act: field \"result\": expected a SharedInt value, got 1.5"},
        Refusal{"missing required field", R"({"root": {"type": "Sequence", "children": [{"type": "Act"}]}})",
                "root/Sequence[0]/Act: missing required field \"label\""},
        Refusal{"plain field of the wrong type", R"({"root": {"type": "Act", "label": 3}})",
                "root/Act: field \"label\": expected a string"},
        Refusal{"unknown field", R"({"root": {"type": "Act", "label": "x", "reslt": 1}})",
                "root/Act: unknown field \"reslt\""},
        Refusal{"decorator with two children",
                "{" + kVars + R"(, "root": )" + Node("Inverter", {Act("a"), Act("a")}) + "}",
                "root/Inverter: a decorator needs exactly one child, has 2"},
        Refusal{"decorator without children", R"({"root": {"type": "Inverter"}})",
                "root/Inverter: needs a \"children\" array"},
        Refusal{"composite with no children", R"({"root": {"type": "Selector", "children": []}})",
                "root/Selector: a composite needs at least one child"},
        Refusal{"action with children",
                R"({"root": {"type": "Act", "label": "x", "children": [{"type": "Act", "label": "y"}]}})",
                "root/Act: a task cannot have children"},
        Refusal{
            "bad abort type",
            R"({"root": {"type": "Sequence", "abortType": "Sideways", "children": [)" + Act("a") + "]}}",
            "root/Sequence: field \"abortType\": expected one of None, Self, LowerPriority, Both, got \"Sideways\""},
        Refusal{"abort type on a decorator",
                R"({"root": {"type": "Inverter", "abortType": "Self", "children": [)" + Act("a") + "]}}",
                "root/Inverter: unknown field \"abortType\""},
        Refusal{"repeater count below one",
                R"({"root": {"type": "Repeater", "count": 0, "children": [)" + Act("a") + "]}}",
                "root/Repeater: field \"count\": must be at least 1"},
        Refusal{
            "enum name not in the list",
            "{" + kVars +
                R"(, "root": {"type": "CompareSharedInt", "variable": {"var": "a"}, "operation": "Around", "compareTo": 1}})",
            "root/CompareSharedInt: field \"operation\": expected one of LessThan, LessThanOrEqualTo, EqualTo, "
            "NotEqualTo, GreaterThanOrEqualTo, GreaterThan, got \"Around\""},
        Refusal{"value where a variable is required",
                R"({"root": {"type": "SetSharedInt", "variable": 3, "value": 1}})",
                "root/SetSharedInt: field \"variable\": must be bound to a variable ({\"var\": \"<name>\"})"},
        Refusal{"value for a kind that has none in files",
                R"({"root": {"type": "Sequence", "children": [{"type": "Cond", "label": "x"}]}, )"
                R"("variables": [{"name": "t", "kind": "SharedTransform", "value": 1}]})",
                "variables[0]: a SharedTransform (\"t\") cannot be given a value in a file"},
        Refusal{"unknown variable kind",
                R"({"variables": [{"name": "a", "kind": "SharedInt"}, {"name": "q", "kind": "SharedQuux"}], )"
                R"("root": {"type": "Act", "label": "x"}})",
                "variables[1]: unknown kind \"SharedQuux\" for \"q\""},
        Refusal{"variable declared twice",
                R"({"variables": [{"name": "a", "kind": "SharedInt"}, {"name": "a", "kind": "SharedFloat"}], )"
                R"("root": {"type": "Act", "label": "x"}})",
                "variables[1]: variable \"a\" declared twice"},
        Refusal{
            "variable value of the wrong type",
            R"({"variables": [{"name": "a", "kind": "SharedBool", "value": 1}], "root": {"type": "Act", "label": "x"}})",
            "variables[0]: \"a\" expects a SharedBool value, got 1"},
        Refusal{"variable without a name",
                R"({"variables": [{"kind": "SharedBool"}], "root": {"type": "Act", "label": "x"}})",
                "variables[0]: missing \"name\""},
        Refusal{"variable without a kind", R"({"variables": [{"name": "a"}], "root": {"type": "Act", "label": "x"}})",
                "variables[0]: missing \"kind\" for \"a\""},
        Refusal{
            "variable with an unknown key",
            R"({"variables": [{"name": "a", "kind": "SharedInt", "initial": 2}], "root": {"type": "Act", "label": "x"}})",
            "variables[0]: unknown key \"initial\""},
        Refusal{"variables that are not a list", R"({"variables": {"a": 1}, "root": {"type": "Act", "label": "x"}})",
                "variables: expected an array"},
        Refusal{
            "integer out of range",
            R"({"variables": [{"name": "a", "kind": "SharedInt", "value": 9999999999}], "root": {"type": "Act", "label": "x"}})",
            "variables[0]: \"a\" expects a SharedInt value, got 9999999999"}),
    RowName<Refusal>);

// The limit is 64 nodes from root to leaf, counting both. The test brackets it with 64 and 65,
// then adds 100000 levels, deep enough to exhaust the stack of a loader that recursed without a
// limit.
TEST(LoadRefusal, DeepNestingIsRefusedAtTheLimitNotOnTheStack) {
  Platform::Log::SetConsoleEnabled(false);
  TaskRegistry registry;
  RegisterProbes(registry);
  auto nested = [](int levels) {
    std::string open, close;
    // Starts at 1 because the Act itself is a level: nested(64) is 63 Inverters around one Act,
    // and nested(65) has 64 of them.
    for (int k = 1; k < levels; ++k) {
      open += R"({"type": "Inverter", "children": [)";
      close += "]}";
    }
    return R"({"root": )" + open + R"({"type": "Act", "label": "x"})" + close + "}";
  };
  LogCapture log;
  EXPECT_NE(BehaviorTree::Load(nested(64), "deep.json", registry, nullptr), nullptr);
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(BehaviorTree::Load(nested(65), "deep.json", registry, nullptr), nullptr);
  EXPECT_EQ(BehaviorTree::Load(nested(100000), "deep.json", registry, nullptr), nullptr);
  // Restored before the ASSERT, which returns from the test on failure and would leave the console
  // off for later tests. The tests below keep the same order.
  Platform::Log::SetConsoleEnabled(true);
  ASSERT_EQ(log.Entries().size(), 2u);
  // Searched for inside the line, so the test doesn't fix the node path that comes before it.
  EXPECT_NE(log.Entries()[0].text.find(": nodes nested deeper than 64; tree refused"), std::string::npos)
      << log.Entries()[0].text;
}

TEST(LoadRefusal, AFieldOfAnUnregisteredKindIsRefusedWithOneLine) {
  struct Unregistered {};
  struct Odd : Platform::BT::Action {
    Platform::BT::VarRef<Unregistered> thing;
    Platform::BT::TaskStatus OnUpdate() override { return Platform::BT::TaskStatus::Success; }
  };
  Platform::Log::SetConsoleEnabled(false);
  TaskRegistry registry;
  // The field is not marked Required and the file leaves it out, yet the load must fail: the kind
  // is needed even for a field without a binding.
  registry.Register<Odd>("Odd").Field("thing", &Odd::thing);
  // Begins after the registration, so the one entry has to come from the load.
  LogCapture log;
  EXPECT_EQ(BehaviorTree::Load(R"({"root": {"type": "Odd"}})", "odd.json", registry, nullptr), nullptr);
  Platform::Log::SetConsoleEnabled(true);
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].text,
            "BehaviorTree:: odd.json: root/Odd: field \"thing\": its variable kind is not registered; tree refused");
}

TEST(LoadRefusal, AFileThatCannotBeReadIsRefusedWithOneLine) {
  Platform::Log::SetConsoleEnabled(false);
  TaskRegistry registry;
  LogCapture log;
  auto tree = BehaviorTree::LoadFile("/nonexistent/bot.json", registry, nullptr);
  Platform::Log::SetConsoleEnabled(true);
  EXPECT_EQ(tree, nullptr);
  ASSERT_EQ(log.Entries().size(), 1u);
  // rfind with position 0 tests for a prefix, which leaves the rest of the line free to carry more
  // detail.
  EXPECT_EQ(log.Entries()[0].text.rfind("BehaviorTree:: /nonexistent/bot.json: file: cannot be read", 0), 0u)
      << log.Entries()[0].text;
}

TEST(LoadRefusal, ARegistrationUnderATakenNameKeepsTheFirst) {
  Platform::Log::SetConsoleEnabled(false);
  TaskRegistry registry;
  RegisterProbes(registry);
  LogCapture log;
  // Registered again, "Act" would lose its "label" field if the second won.
  struct Other : Platform::BT::Action {
    Platform::BT::TaskStatus OnUpdate() override { return Platform::BT::TaskStatus::Failure; }
  };
  registry.Register<Other>("Act");
  Platform::Log::SetConsoleEnabled(true);
  EXPECT_EQ(log.Count(LogLevel::Error, "task type \"Act\" registered twice"), 1);
  // Loading shows that label is still a known field. With no result given, the first Act falls
  // back to 1 and succeeds, while Other would return Failure.
  auto tree = BehaviorTree::Load(R"({"root": {"type": "Act", "label": "x"}})", "t.json", registry, nullptr);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->Tick(), Platform::BT::TaskStatus::Success);
}

}  // namespace
