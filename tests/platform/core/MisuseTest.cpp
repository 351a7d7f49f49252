/*
 * Makes engine calls with out-of-range or contradictory arguments and checks, for each one, the
 * state left behind and the exact text of the single warning logged. A table row holds the call,
 * its warning and a check of that state, and one parameterised test runs each row on a freshly
 * built parent and child. A counting component on the parent shows how many fixed steps ran, which
 * the timing rows rely on. A last test makes comparable calls with valid values on the same
 * fixture and expects an empty log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/LogCapture.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

// Counts the engine's fixed steps.
class FixedSteps : public Behaviour {
 public:
  DASHERS_COMPONENT(FixedSteps, Behaviour)
  FixedSteps() { UseEngineFixedUpdate(); }
  void FixedUpdate() override { ++count; }
  int count = 0;
};

// A call the engine ignores or corrects keeps doing so, and says so in one
// warning. Every case checks both: what was kept, and the one line.
class Misuse : public TestSupport::EngineFixture {
 public:
  Misuse()
      : parent(Make("parent")), child(Make("child", &parent.transform())), steps(parent.AddComponent<FixedSteps>()) {}
  void RunFrames(int n) { Frames(n); }
  Engine& TheEngine() { return *engine; }
  // Declaration order matters: members are initialised from top to bottom, and child and steps are
  // both made from parent.
  GameObject& parent;
  GameObject& child;
  FixedSteps& steps;
};

struct MisuseCase {
  const char* name;
  std::function<void(Misuse&)> call;
  const char* warning;  // the whole line
  std::function<void(Misuse&)> kept;
};

// GoogleTest finds this by argument-dependent lookup when it prints a row; without it a failure
// would show the struct as raw bytes.
void PrintTo(const MisuseCase& c, std::ostream* out) { *out << c.name; }

class MisuseIsHeard : public Misuse, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(MisuseIsHeard, KeepsTheBehaviourAndWarnsOnce) {
  const MisuseCase& c = GetParam();
  // Capture begins once the fixture has built its objects, and the entries are checked before kept
  // runs, so only lines logged by the call itself are judged.
  LogCapture log;
  c.call(*this);
  // A count of zero fails here too, so the message must not take back() of an empty list; the
  // assertion also ends the test before Entries()[0] is read.
  ASSERT_EQ(log.Entries().size(), 1u) << (log.Entries().empty() ? "" : log.Entries().back().text);
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
  EXPECT_EQ(log.Entries()[0].text, c.warning);
  c.kept(*this);
}

// The lambda at the end makes name part of the test's name, so names must be unique in this table
// and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Core, MisuseIsHeard,
    ::testing::Values(
        MisuseCase{"LayerAboveRange", [](Misuse& m) { m.child.SetLayer(40); },
                   "GameObject:: (child) SetLayer(40): layers run from 0 to 31; set to 31",
                   [](Misuse& m) { EXPECT_EQ(m.child.layer(), 31); }},
        MisuseCase{"LayerBelowRange", [](Misuse& m) { m.child.SetLayer(-3); },
                   "GameObject:: (child) SetLayer(-3): layers run from 0 to 31; set to 0",
                   [](Misuse& m) { EXPECT_EQ(m.child.layer(), 0); }},
        MisuseCase{"ParentUnderItsChild", [](Misuse& m) { m.parent.transform().SetParent(&m.child.transform(), true); },
                   "Transform:: (parent) SetParent(child): the new parent is this transform or lies below it; ignored",
                   [](Misuse& m) {
                     EXPECT_EQ(m.parent.transform().parent(), nullptr);
                     EXPECT_EQ(m.child.transform().parent(), &m.parent.transform());
                   }},
        MisuseCase{"ParentUnderItself", [](Misuse& m) { m.child.transform().SetParent(&m.child.transform(), true); },
                   "Transform:: (child) SetParent(child): the new parent is this transform or lies below it; ignored",
                   [](Misuse& m) { EXPECT_EQ(m.child.transform().parent(), &m.parent.transform()); }},
        MisuseCase{"DestroyingATransform", [](Misuse& m) { Scene::Destroy(&m.child.transform()); },
                   "Scene:: (child) Destroy of a Transform is ignored; destroy its GameObject instead",
                   [](Misuse& m) {
                     // Destruction takes effect at the end of a frame, so one must pass before an
                     // ignored request can be told from a pending one.
                     m.RunFrames(1);
                     EXPECT_FALSE(m.child.IsDestroyed());
                     EXPECT_EQ(m.child.transform().parent(), &m.parent.transform());
                   }},
        MisuseCase{"NegativeTimeScale", [](Misuse&) { Time::SetTimeScale(-2.f); },
                   "Time:: SetTimeScale(-2): a time scale is never negative; set to 0",
                   [](Misuse&) { EXPECT_EQ(Time::timeScale(), 0.f); }},
        MisuseCase{"FixedStepNotPositive", [](Misuse&) { Time::SetFixedDeltaTime(0.f); },
                   "Time:: SetFixedDeltaTime(0): the fixed step is not positive; no fixed step runs until it is",
                   [](Misuse& m) {
                     EXPECT_EQ(Time::fixedDeltaTime(), 0.f);
                     m.RunFrames(3);  // the frames still run, without fixed steps
                     EXPECT_EQ(Time::frameCount(), 3);
                     EXPECT_EQ(m.steps.count, 0);
                   }},
        MisuseCase{"FrameLongerThanTheFixedStepCap",
                   [](Misuse& m) {
                     // 1 s needs 50 steps of 0.02 s; a second long frame is not told again.
                     HeadlessHost slow(m.TheEngine(), 1.f);
                     slow.RunFrames(2);
                   },
                   "Engine:: a frame needed more than 8 fixed steps; the game time beyond them is dropped (said once)",
                   [](Misuse& m) {
                     EXPECT_EQ(m.steps.count, 16);  // 8 per frame, the rest dropped
                     m.RunFrames(1);                // a normal frame owes nothing from them
                     // A normal frame of 1/60 s is shorter than one 0.02 s step, so a single step
                     // carried over from the long frames would already raise the count.
                     EXPECT_EQ(m.steps.count, 16);
                   }}),
    [](const ::testing::TestParamInfo<MisuseCase>& row) { return std::string(row.param.name); });

// The same calls with good values say nothing.
TEST_F(Misuse, GoodValuesAreQuiet) {
  LogCapture log;
  child.SetLayer(31);
  child.SetLayer(0);
  // The child has to leave its parent first; otherwise the next line would ask for the cycle that
  // the ParentUnderItsChild row sees refused.
  child.transform().SetParent(nullptr, true);
  parent.transform().SetParent(&child.transform(), true);
  Time::SetTimeScale(0.f);
  Time::SetTimeScale(1.f);
  Time::SetFixedDeltaTime(0.02f);
  HeadlessHost exact(*engine, 8 * 0.02f);  // exactly the cap: nothing dropped
  exact.RunFrames(2);
  EXPECT_EQ(steps.count, 16);
  // The parent now hangs below the child and goes with it, taking steps along, so steps.count has
  // to be read before this.
  Scene::Destroy(&child);
  Frames(1);
  EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
}

}  // namespace
