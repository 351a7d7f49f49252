/*
 * Exercises the typed variables of a behavior tree: how a file declares them, how code finds,
 * reads and writes them, and how task fields bind to them. VariablesTest registers a value kind
 * and a Holder task of its own, and Holder instances list themselves on waking so a test can
 * inspect their fields after the first tick. That list holds raw pointers, so it is usable only
 * while the tree is alive. The later tests need no fixture: they build files for the built-in
 * compare and set tasks and judge them by tick status and stored values.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/bt/BehaviorTree.h"
#include "platform/log/LogCapture.h"

namespace {

using Platform::LogCapture;
using Platform::LogLevel;
using namespace Platform::BT;

// A game-side value kind, registered the way the game registers its own.
struct Handle {
  // -1 marks a handle that no tick has touched; Holder's first update takes it to 0.
  int id = -1;
};
struct Speed {
  float metres = 0;
};
// Returning false makes the loader refuse the file with an "expects a SharedSpeed value" error.
bool ReadSpeed(const nlohmann::json& value, Speed& out) {
  if (!value.is_number()) return false;
  out.metres = value.get<float>();
  return true;
}

class Holder final : public Action {
 public:
  // Stays at 1.5 for a Holder whose file entry has no range.
  VarRef<float> range{1.5f};
  VarRef<Handle> handle;
  static std::vector<Holder*>& All() {
    static std::vector<Holder*> all;
    return all;
  }
  // Tasks wake in file order, so All()[0] is the first Holder in the file.
  void OnAwake() override { All().push_back(this); }
  TaskStatus OnUpdate() override {
    // Goes through the reference, so a bound field changes the tree's variable and an unbound one
    // its private value.
    handle->id += 1;
    return TaskStatus::Success;
  }
};

class VariablesTest : public ::testing::Test {
 protected:
  VariablesTest() {
    // Pointers left from an earlier test belong to trees that are gone.
    Holder::All().clear();
    // No reader is passed, unlike SharedSpeed below, and the files here declare this kind without
    // a value.
    registry.RegisterKind<Handle>("SharedHandle");
    registry.Register<Holder>("Holder").Field("range", &Holder::range).Field("handle", &Holder::handle);
  }
  ~VariablesTest() override { Platform::Log::SetConsoleEnabled(true); }

  std::unique_ptr<BehaviorTree> Load(const std::string& text) {
    auto tree = BehaviorTree::Load(text, "vars.json", registry, nullptr);
    // Records a failure without stopping the test, so callers ASSERT on the tree before they use
    // it.
    EXPECT_NE(tree, nullptr) << text;
    return tree;
  }

  TaskRegistry registry;
};

// Covers seven kinds; the last three variables carry no value and start from their type's default.
// Tests rely on this order, on the values and on Holder being bound to h.
const char* kAllKinds = R"({"variables": [
    {"name": "f", "kind": "SharedFloat", "value": 2.5},
    {"name": "i", "kind": "SharedInt", "value": 3},
    {"name": "b", "kind": "SharedBool", "value": true},
    {"name": "m", "kind": "SharedLayerMask", "value": 5},
    {"name": "t", "kind": "SharedTransform"},
    {"name": "l", "kind": "SharedTransformList"},
    {"name": "h", "kind": "SharedHandle"}],
  "root": {"type": "Holder", "handle": {"var": "h"}}})";

TEST_F(VariablesTest, FileValuesAreReadAndTypedAccessFindsEachKind) {
  auto tree = Load(kAllKinds);
  ASSERT_TRUE(tree);
  ASSERT_EQ(tree->VariableCount(), 7);
  const char* names[] = {"f", "i", "b", "m", "t", "l", "h"};
  const char* kinds[] = {"SharedFloat",     "SharedInt",           "SharedBool",  "SharedLayerMask",
                         "SharedTransform", "SharedTransformList", "SharedHandle"};
  // Indexes follow the order of declaration in the file.
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(tree->VariableAt(k).Name(), names[k]);
    EXPECT_EQ(tree->VariableAt(k).KindName(), kinds[k]);
  }
  EXPECT_EQ(tree->Find<float>("f")->Value(), 2.5f);
  EXPECT_EQ(tree->Find<int>("i")->Value(), 3);
  EXPECT_TRUE(tree->Find<bool>("b")->Value());
  EXPECT_EQ(tree->Find<Platform::LayerMask>("m")->Value().value, 5);
  EXPECT_FALSE(tree->Find<Platform::Weak<Platform::Transform>>("t")->Value());
  EXPECT_TRUE(tree->Find<std::vector<Platform::Weak<Platform::Transform>>>("l")->Value().empty());
  EXPECT_EQ(tree->Find<Handle>("h")->Value().id, -1);

  int i = 0;
  // Get copies into its second argument and reports success, while Find hands back the variable
  // itself.
  EXPECT_TRUE(tree->Get("i", i));
  EXPECT_EQ(i, 3);
  EXPECT_TRUE(tree->Set("f", 7.f));
  EXPECT_EQ(tree->Find<float>("f")->Value(), 7.f);
}

TEST_F(VariablesTest, AWrongKindOrNameFailsWithOneWarningAndChangesNothing) {
  auto tree = Load(kAllKinds);
  ASSERT_TRUE(tree);
  Platform::Log::SetConsoleEnabled(false);
  {
    // Each block opens its own capture, so its count starts from zero.
    LogCapture log;
    EXPECT_EQ(tree->Find<int>("f"), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Entries()[0].text, "BehaviorTree:: vars.json: variable \"f\" is a SharedFloat, not a SharedInt");
  }
  {
    LogCapture log;
    EXPECT_EQ(tree->Find<float>("nope"), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].text, "BehaviorTree:: vars.json: no variable \"nope\" (wanted a SharedFloat)");
  }
  {
    LogCapture log;
    // Kinds must match exactly; a float is not converted to fit an int.
    EXPECT_FALSE(tree->Set("i", 2.f));  // a float into an int
    // 42 is a value no variable holds, so a write by the failed Get would show.
    int out = 42;
    EXPECT_FALSE(tree->Get("b", out));
    EXPECT_EQ(out, 42);
    EXPECT_EQ(tree->Find<int>("i")->Value(), 3);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  }
  {
    LogCapture log;
    // Gives the same null result as Find for a wrong name or kind, but without a warning.
    EXPECT_EQ(tree->TryFind<float>("nope"), nullptr);
    EXPECT_EQ(tree->TryFind<int>("f"), nullptr);
    EXPECT_NE(tree->TryFind<float>("f"), nullptr);
    EXPECT_TRUE(log.Entries().empty());
  }
}

TEST_F(VariablesTest, ABoundFieldIsTheTreeVariableItself) {
  auto tree = Load(kAllKinds);
  ASSERT_TRUE(tree);
  tree->Tick();
  ASSERT_EQ(Holder::All().size(), 1u);
  Holder& task = *Holder::All()[0];
  // The task's write is the game's read, and the other way round.
  EXPECT_EQ(task.handle.Variable(), tree->Find<Handle>("h"));
  EXPECT_TRUE(task.handle.IsShared());
  EXPECT_EQ(tree->Find<Handle>("h")->Value().id, 0);
  tree->Find<Handle>("h")->SetValue(Handle{10});
  tree->Tick();
  // 10 from the game plus 1 from the task's update.
  EXPECT_EQ(tree->Find<Handle>("h")->Value().id, 11);
}

TEST_F(VariablesTest, LiteralAndAbsentFieldsAreEachTasksOwn) {
  // The tree variable range holds 9, which is neither the default 1.5 nor the literal 4, so a
  // field that bound by name alone would be noticed.
  auto tree = Load(R"({"variables": [{"name": "range", "kind": "SharedFloat", "value": 9}],
      "root": {"type": "Sequence", "children": [
        {"type": "Holder"}, {"type": "Holder", "range": 4}, {"type": "Holder", "range": 4}]}})");
  ASSERT_TRUE(tree);
  tree->Tick();
  ASSERT_EQ(Holder::All().size(), 3u);
  Holder& absent = *Holder::All()[0];
  Holder& first = *Holder::All()[1];
  Holder& second = *Holder::All()[2];
  EXPECT_EQ(absent.range.Value(), 1.5f);
  EXPECT_EQ(first.range.Value(), 4.f);
  EXPECT_FALSE(absent.range.IsShared());
  EXPECT_FALSE(first.range.IsShared());
  // A same-named tree variable is not picked up by a literal.
  EXPECT_NE(first.range.Variable(), tree->Find<float>("range"));
  // Both fields were written as 4 in the file; changing one shows that equal literals don't share
  // storage.
  first.range.SetValue(5.f);
  EXPECT_EQ(second.range.Value(), 4.f);
  // Unbound handles are separate too: each task counted its own tick.
  EXPECT_EQ(absent.handle->id, 0);
  EXPECT_NE(absent.handle.Variable(), first.handle.Variable());
}

TEST_F(VariablesTest, EachInstanceOwnsItsVariables) {
  auto asset = TreeAsset::Load(kAllKinds, "vars.json", registry);
  ASSERT_TRUE(asset);
  auto one = asset->Instantiate(nullptr);
  auto two = asset->Instantiate(nullptr);
  one->Set("f", 1.f);
  EXPECT_EQ(two->Find<float>("f")->Value(), 2.5f);
  // Made after the write to one, so it also shows that the asset keeps the file's value. The
  // temporary tree lives until the end of the statement, long enough for the pointer from Find.
  EXPECT_EQ(asset->Instantiate(nullptr)->Find<float>("f")->Value(), 2.5f);
}

TEST_F(VariablesTest, AKindWithAFileReaderTakesFileValues) {
  // Has to come before Load, since the file refers to the kind by this name.
  registry.RegisterKind<Speed>("SharedSpeed", &ReadSpeed);
  auto tree = Load(R"({"variables": [{"name": "s", "kind": "SharedSpeed", "value": 3.5}],
      "root": {"type": "Holder"}})");
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->Find<Speed>("s")->Value().metres, 3.5f);
  Platform::Log::SetConsoleEnabled(false);
  LogCapture log;
  EXPECT_EQ(BehaviorTree::Load(R"({"variables": [{"name": "s", "kind": "SharedSpeed", "value": "fast"}],
      "root": {"type": "Holder"}})",
                               "speed.json", registry, nullptr),
            nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "\"s\" expects a SharedSpeed value, got \"fast\""), 1);
}

// The string fields are pasted into a JSON file as they are, so "2.5" becomes a number there and
// kOther an object.
struct Comparison {
  const char* kind;
  std::string value;
  std::string other;
  std::string operation;
  std::string compareTo;
  TaskStatus expect;
};

std::ostream& operator<<(std::ostream& out, const Comparison& c) {
  return out << c.kind << " " << c.value << " " << c.operation << " " << c.compareTo;
}

class CompareTest : public ::testing::TestWithParam<Comparison> {};

TEST_P(CompareTest, ComparesAVariableWithAValueOrAnotherVariable) {
  const Comparison& c = GetParam();
  TaskRegistry registry;
  std::string kind = c.kind;
  // For the first row this declares v = 2.5 as a SharedFloat and a CompareSharedFloat root that
  // tests v < 3, hence Success. v is the left operand, and other is declared even where compareTo
  // is a literal.
  std::string file = R"({"variables": [{"name": "v", "kind": "Shared)" + kind + R"(", "value": )" + c.value +
                     R"(}, {"name": "other", "kind": "Shared)" + kind + R"(", "value": )" + c.other +
                     R"(}], "root": {"type": "CompareShared)" + kind +
                     R"(", "variable": {"var": "v"}, "operation": ")" + c.operation + R"(", "compareTo": )" +
                     c.compareTo + "}}";
  auto tree = BehaviorTree::Load(file, "compare.json", registry, nullptr);
  ASSERT_NE(tree, nullptr) << file;
  EXPECT_EQ(tree->Tick(), c.expect) << file;
}

const std::string kOther = R"({"var": "other"})";

// Rows with equal operands tell LessThan from LessThanOrEqualTo. 2.5 is exact in binary floating
// point, so EqualTo can be tested on it. The Bool rows use just EqualTo and NotEqualTo.
INSTANTIATE_TEST_SUITE_P(
    Values, CompareTest,
    ::testing::Values(Comparison{"Float", "2.5", "0", "LessThan", "3", TaskStatus::Success},
                      Comparison{"Float", "2.5", "0", "LessThan", "2.5", TaskStatus::Failure},
                      Comparison{"Float", "2.5", "0", "LessThanOrEqualTo", "2.5", TaskStatus::Success},
                      Comparison{"Float", "2.5", "0", "EqualTo", "2.5", TaskStatus::Success},
                      Comparison{"Float", "2.5", "0", "NotEqualTo", "2.5", TaskStatus::Failure},
                      Comparison{"Float", "2.5", "0", "GreaterThan", "2.5", TaskStatus::Failure},
                      Comparison{"Float", "2.5", "0", "GreaterThanOrEqualTo", "2.6", TaskStatus::Failure},
                      Comparison{"Float", "2.5", "2.5", "GreaterThanOrEqualTo", kOther, TaskStatus::Success},
                      Comparison{"Float", "2.5", "2", "LessThan", kOther, TaskStatus::Failure},
                      Comparison{"Int", "3", "0", "LessThan", "3", TaskStatus::Failure},
                      Comparison{"Int", "3", "0", "LessThanOrEqualTo", "3", TaskStatus::Success},
                      Comparison{"Int", "3", "0", "GreaterThan", "2", TaskStatus::Success},
                      Comparison{"Int", "3", "4", "GreaterThan", kOther, TaskStatus::Failure},
                      Comparison{"Int", "3", "3", "EqualTo", kOther, TaskStatus::Success},
                      Comparison{"Bool", "true", "false", "EqualTo", "true", TaskStatus::Success},
                      Comparison{"Bool", "true", "false", "NotEqualTo", "true", TaskStatus::Failure},
                      Comparison{"Bool", "true", "false", "EqualTo", kOther, TaskStatus::Failure},
                      Comparison{"Bool", "true", "false", "NotEqualTo", kOther, TaskStatus::Success}));

TEST(SetVariable, SetsFromAValueOrAnotherVariable) {
  TaskRegistry registry;
  // All three tasks run in one tick because a Sequence goes on while its children succeed. b
  // starts true and off is false, so that write is visible too.
  auto tree = BehaviorTree::Load(R"({"variables": [
        {"name": "i", "kind": "SharedInt"}, {"name": "f", "kind": "SharedFloat"},
        {"name": "src", "kind": "SharedFloat", "value": 4.5},
        {"name": "b", "kind": "SharedBool", "value": true}, {"name": "off", "kind": "SharedBool", "value": false}],
      "root": {"type": "Sequence", "children": [
        {"type": "SetSharedInt", "variable": {"var": "i"}, "value": 7},
        {"type": "SetSharedFloat", "variable": {"var": "f"}, "value": {"var": "src"}},
        {"type": "SetSharedBool", "variable": {"var": "b"}, "value": {"var": "off"}}]}})",
                                 "set.json", registry, nullptr);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->Tick(), TaskStatus::Success);
  EXPECT_EQ(tree->Find<int>("i")->Value(), 7);
  EXPECT_EQ(tree->Find<float>("f")->Value(), 4.5f);
  EXPECT_FALSE(tree->Find<bool>("b")->Value());
  // The source is read on every tick, not copied at load.
  tree->Set("src", -1.f);
  // The finished sequence runs again from its first child, so the second task copies the new -1.
  tree->Tick();
  EXPECT_EQ(tree->Find<float>("f")->Value(), -1.f);
}

}  // namespace
