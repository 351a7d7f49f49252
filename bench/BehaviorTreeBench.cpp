// One tick of a bot-sized behaviour tree (about 40 nodes: aborting
// selectors and sequences, comparisons, set-variable actions, repeaters and
// game-style tasks reading and writing shared variables), with variables that
// change between ticks so the aborts fire. Reports time and allocations per tick.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/bt/BehaviorTree.h"
#include "support/AllocationCounter.h"

using namespace Platform::BT;

namespace {

// Stands in for a game task: reads a float, counts down, runs a few ticks.
class Countdown final : public Action {
 public:
  // Each update writes the lowered value back through this reference, so Countdowns given the same
  // variable in the tree text all pull on one number.
  VarRef<float> time{0.f};
  // Updates needed to finish, unless the tree text gives its own number, as every Countdown in
  // kTree does.
  int ticks = 3;
  // Shared by all Countdown objects and never reset, so a reader has to take the difference
  // between two readings.
  static inline long starts = 0;
  void OnStart() override {
    // Reloads the count on every start, so a task that was aborted halfway begins again from the
    // full number.
    _left = ticks;
    ++starts;
  }
  TaskStatus OnUpdate() override {
    time.SetValue(time.Value() - 0.2f);
    // The count drops before the test: with ticks at 3 the updates return Running, Running,
    // Success, and time has fallen by 0.6 in all. A count of 1 or less succeeds on the first
    // update.
    return --_left > 0 ? TaskStatus::Running : TaskStatus::Success;
  }

 private:
  int _left = 0;
};

// Finishes in one update and never returns Running. The test is strict: with limit 0 a value of 0
// fails and 1 succeeds.
class Above final : public Conditional {
 public:
  VarRef<int> value;
  int limit = 0;
  TaskStatus OnUpdate() override { return value.Value() > limit ? TaskStatus::Success : TaskStatus::Failure; }
};

// The field names here must match those registered in BM_TickBotTree, and the variable names must
// match its Find calls. Only the last branch writes Threat, setting it back to 0; nothing in the
// tree writes Mass or Battle, so those two change only through the benchmark loop.
const char* kTree = R"({"variables": [
    {"name": "Mass", "kind": "SharedInt", "value": 10},
    {"name": "Threat", "kind": "SharedInt", "value": 0},
    {"name": "Battle", "kind": "SharedBool", "value": false},
    {"name": "Pursuit", "kind": "SharedFloat", "value": 3},
    {"name": "Wander", "kind": "SharedFloat", "value": 0},
    {"name": "Food", "kind": "SharedTransformList"}],
  "root": {"type": "Selector", "abortType": "LowerPriority", "children": [
    {"type": "Sequence", "abortType": "LowerPriority", "children": [
      {"type": "Above", "value": {"var": "Threat"}, "limit": 0},
      {"type": "Inverter", "children": [{"type": "CompareSharedBool", "variable": {"var": "Battle"},
                                         "operation": "EqualTo", "compareTo": true}]},
      {"type": "Countdown", "time": {"var": "Wander"}, "ticks": 4}]},
    {"type": "Sequence", "abortType": "Both", "children": [
      {"type": "CompareSharedBool", "variable": {"var": "Battle"}, "operation": "EqualTo", "compareTo": true},
      {"type": "Selector", "children": [
        {"type": "Sequence", "children": [
          {"type": "CompareSharedFloat", "variable": {"var": "Pursuit"}, "operation": "GreaterThan", "compareTo": 0},
          {"type": "Countdown", "time": {"var": "Pursuit"}, "ticks": 2}]},
        {"type": "Countdown", "time": {"var": "Wander"}, "ticks": 2}]}]},
    {"type": "Sequence", "abortType": "LowerPriority", "children": [
      {"type": "CompareSharedInt", "variable": {"var": "Mass"}, "operation": "GreaterThanOrEqualTo", "compareTo": 12},
      {"type": "Parallel", "children": [
        {"type": "Countdown", "time": {"var": "Pursuit"}, "ticks": 3},
        {"type": "Repeater", "count": 2, "children": [
          {"type": "SetSharedFloat", "variable": {"var": "Pursuit"}, "value": 3}]}]}]},
    {"type": "Sequence", "children": [
      {"type": "CompareSharedFloat", "variable": {"var": "Wander"}, "operation": "LessThanOrEqualTo", "compareTo": 0},
      {"type": "SetSharedFloat", "variable": {"var": "Wander"}, "value": 1.5},
      {"type": "ReturnSuccess", "children": [{"type": "Countdown", "time": {"var": "Wander"}, "ticks": 2}]}]},
    {"type": "UntilFailure", "children": [
      {"type": "Sequence", "children": [
        {"type": "Above", "value": {"var": "Mass"}, "limit": 5},
        {"type": "SetSharedInt", "variable": {"var": "Threat"}, "value": 0}]}]}]}})";

void BM_TickBotTree(benchmark::State& state) {
  TaskRegistry registry;
  // The tree text uses Countdown and Above by name, so both are registered before the registry is
  // handed to Load.
  registry.Register<Countdown>("Countdown").Field("time", &Countdown::time).Field("ticks", &Countdown::ticks);
  registry.Register<Above>("Above").Field("value", &Above::value).Field("limit", &Above::limit);
  auto tree = BehaviorTree::Load(kTree, "bench.json", registry, nullptr);
  if (!tree) {
    state.SkipWithError("the bench tree was refused");
    return;
  }
  // The pointers are used without a null test, so each name and type has to match a variable
  // declared in kTree.
  SharedInt* mass = tree->Find<int>("Mass");
  SharedInt* threat = tree->Find<int>("Threat");
  SharedBool* battle = tree->Find<bool>("Battle");
  // One tick before timing keeps the first run through the tree out of the time, the starts and
  // the allocations.
  tree->Tick();
  int tick = 0;
  std::size_t allocations = 0;
  const long startsBefore = Countdown::starts;
  for (auto _ : state) {
    // A fixed pattern: threats come and go, mass grows and shrinks, battle toggles.
    ++tick;
    // Every seventh tick raises the threat; on other ticks the variable gets its own value back.
    // It therefore stays at 1 until the tree's last branch clears it.
    threat->SetValue(tick % 7 == 0 ? 1 : threat->Value());
    // Runs from 8 to 15 in steps of five ticks: ticks 1 to 4 give 8, ticks 20 to 24 give 12, which
    // meets the tree's test for 12 or more, and tick 40 is back at 8.
    mass->SetValue(8 + (tick / 5) % 8);
    // False for ticks 1 to 10, true for 11 to 21, then false again for 22 to 32.
    battle->SetValue((tick / 11) % 2 == 1);
    // Created after the three writes, so they count towards the time but not towards the
    // allocations.
    TestSupport::AllocationCounter counter;
    benchmark::DoNotOptimize(tree->Tick());
    allocations += counter.count();
  }
  // How often a running task was started (or restarted after an abort): the tree keeps changing its mind.
  state.counters["starts/tick"] = benchmark::Counter(static_cast<double>(Countdown::starts - startsBefore) /
                                                     static_cast<double>(state.iterations()));
  state.counters["allocs/tick"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TickBotTree);

}  // namespace

BENCHMARK_MAIN();
