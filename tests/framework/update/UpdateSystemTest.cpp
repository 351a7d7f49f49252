/*
 * Checks how the update dispatchers call registered objects: which phase comes first, in what
 * order, with which delta, and when a start or a stop takes effect. Objects register by pointer,
 * and the fixture then steps frames so that the dispatcher routines run passes over them. Starts
 * and stops are applied between passes, so a change made during a pass shows in the next one. An
 * object that throws is logged and dropped while the others go on. Ticks are a separate kind,
 * timed by a value that the object stores for the system. Since only pointers are held, an object
 * must outlive its registration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

#include "framework/update/TickUpdateSystem.h"
#include "framework/update/UpdateSystem.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "platform/log/LogCapture.h"
#include "platform/routines/Awaitables.h"
#include "support/EngineFixture.h"

using namespace UpdateSys;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

// Counts the calls of each phase separately and keeps the last delta, so one object can show which
// phases reach it and with what time.
struct Probe : IUpdatable, ISecondUpdatable, IFixedUpdatable, ILateUpdatable {
  int updates = 0, seconds = 0, fixeds = 0, lates = 0;
  float lastUpdate = 0, lastSecond = 0, lastFixed = 0, lastLate = 0;
  std::function<void()> onUpdate;
  void OnSystemUpdate(float dt) override {
    ++updates;
    lastUpdate = dt;
    // Runs after the counting, so a call whose hook throws or unregisters something is still
    // counted.
    if (onUpdate) onUpdate();
  }
  void OnSystemSecondUpdate(float dt) override {
    ++seconds;
    lastSecond = dt;
  }
  void OnSystemFixedUpdate(float dt) override {
    ++fixeds;
    lastFixed = dt;
  }
  void OnSystemLateUpdate(float dt) override {
    ++lates;
    lastLate = dt;
  }
};

// Stores the remaining time on behalf of the tick system, which reads and writes it through the
// accessors. It starts at 0, so the first tick is due at once. The tick times are kept so that
// tests can measure the gaps.
struct Ticker : ITickUpdatable {
  float before = 0.f, rate = 1.f;
  std::vector<float> tickTimes;
  float TimeBeforeTickUpdate() const override { return before; }
  void SetTimeBeforeTickUpdate(float v) override { before = v; }
  float UpdateTickRate() const override { return rate; }
  void OnSystemTickUpdate(float) override { tickTimes.push_back(Platform::Time::time()); }
};

using UpdateSystemTest = TestSupport::EngineFixture;

// Calls made between two passes are settled before the next one, and the last call decides. Start
// then stop gives no update at all, two starts give one update rather than two, and stopping
// something never started does no harm.
TEST_F(UpdateSystemTest, StartAndStopBetweenPassesLaterCallWins) {
  struct Case {
    std::vector<bool> calls;  // true = Start, false = Stop
    bool registered;
  };
  for (const Case& c : std::vector<Case>{{{true, false}, false},
                                         {{false, true}, true},
                                         {{true, true}, true},
                                         {{false}, false},
                                         {{true, false, true}, true}}) {
    Probe p;
    for (bool start : c.calls) start ? UpdateSystem::StartUpdate(&p) : UpdateSystem::StopUpdate(&p);
    Frames(1);
    EXPECT_EQ(p.updates, c.registered ? 1 : 0);
    // The probe goes out of scope with this iteration while the engine keeps running, so it has to
    // be stopped, and a pass has to apply the stop, before its address becomes invalid.
    UpdateSystem::StopUpdate(&p);
    Frames(1);
  }
}

// The stop comes from within the first call, so that call counts and the two remaining frames add
// nothing.
TEST_F(UpdateSystemTest, SelfStopIsCalledThisFrameNotNext) {
  Probe p;
  p.onUpdate = [&] { UpdateSystem::StopUpdate(&p); };
  UpdateSystem::StartUpdate(&p);
  Frames(3);
  EXPECT_EQ(p.updates, 1);
}

TEST_F(UpdateSystemTest, RegisteringAnotherDuringAPassStartsItNextFrame) {
  Probe a, b;
  a.onUpdate = [&] { UpdateSystem::StartUpdate(&b); };
  UpdateSystem::StartUpdate(&a);
  Frames(1);
  EXPECT_EQ(b.updates, 0);
  Frames(1);
  // By now a has started b twice, once in each frame, yet b is called once per pass.
  EXPECT_EQ(b.updates, 1);
}

// The mirror of a late start: the stop of b waits for the next pass, so b is still called in the
// pass where a removed it. Code that stops another object must expect one more call to it.
TEST_F(UpdateSystemTest, UnregisteredLaterInThePassIsStillCalledOnce) {
  Probe a, b;
  a.onUpdate = [&] { UpdateSystem::StopUpdate(&b); };
  UpdateSystem::StartUpdate(&a);  // walked first: insertion order
  UpdateSystem::StartUpdate(&b);
  Frames(1);
  EXPECT_EQ(b.updates, 1);
  Frames(1);
  EXPECT_EQ(b.updates, 1);
  EXPECT_EQ(a.updates, 2);
}

// Members come and go over many frames (holes are closed only once they are
// many): every pass calls exactly the registered ones, in the order they were
// registered.
TEST_F(UpdateSystemTest, ChurnKeepsEachPassToTheRegisteredInRegistrationOrder) {
  std::vector<int> order;
  struct Named : IUpdatable {
    int id = 0;
    std::vector<int>* out = nullptr;
    void OnSystemUpdate(float) override { out->push_back(id); }
  };
  // Sized once and never grown, because the system holds pointers to these elements and a
  // reallocation would leave them dangling.
  std::vector<Named> n(8);
  for (std::size_t i = 0; i < n.size(); ++i) {
    n[i].id = static_cast<int>(i);
    n[i].out = &order;
  }
  struct Step {
    std::vector<int> start, stop;
    std::vector<int> called;
  };
  // Within a step the starts are made before the stops, and the third list is the expected call
  // order. Something started again goes to the end instead of its old place: 1 is stopped in the
  // second step and comes after 7 in the fourth. In the fifth, 5 and 0 are added in the order they
  // were started.
  const Step steps[] = {
      {{0, 1, 2, 3, 4, 5, 6, 7}, {}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {{}, {1}, {0, 2, 3, 4, 5, 6, 7}},  // one hole: kept
      {{}, {0, 2}, {3, 4, 5, 6, 7}},     // three of eight: closed
      {{1}, {5}, {3, 4, 6, 7, 1}},       // 5 had moved forward
      {{5, 0}, {6}, {3, 4, 7, 1, 5, 0}},
      {{}, {3, 4, 7, 1}, {5, 0}},
      {{3}, {}, {5, 0, 3}},
  };
  Frames(1);
  // The engine may have updatables of its own, so the count is taken as a base after one frame has
  // settled them. The checks below add only the members of this test.
  const std::size_t others = UpdateSystem::UpdateCount();
  for (const Step& step : steps) {
    for (int i : step.start) UpdateSystem::StartUpdate(&n[static_cast<std::size_t>(i)]);
    for (int i : step.stop) UpdateSystem::StopUpdate(&n[static_cast<std::size_t>(i)]);
    order.clear();
    Frames(1);
    EXPECT_EQ(order, step.called);
    EXPECT_EQ(UpdateSystem::UpdateCount(), others + step.called.size());
  }
  // Takes all of them out, and the frame after it applies the stops, before the vector is
  // destroyed.
  for (Named& x : n) UpdateSystem::StopUpdate(&x);
  Frames(1);
}

TEST_F(UpdateSystemTest, ThrowingUpdateIsLoggedAndUnregisteredOthersGoOn) {
  LogCapture log;
  Probe thrower, other;
  thrower.onUpdate = [] { throw std::runtime_error("boom"); };
  // The thrower is registered first, so the other one being called in the same frame shows that
  // the pass goes on after the exception.
  UpdateSystem::StartUpdate(&thrower);
  UpdateSystem::StartUpdate(&other);
  Frames(3);
  EXPECT_EQ(thrower.updates, 1);
  EXPECT_EQ(other.updates, 3);
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  const std::string& text = log.Entries()[0].text;
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(text.rfind("[Update] Unhandled ex:: boom", 0), 0u) << text;
  EXPECT_NE(text.find(" Stack: "), std::string::npos);
}

// One object throws in two phases. It must be called once in each, so being dropped from the fixed
// pass does not take it out of the late one, and each log line names its own phase.
TEST_F(UpdateSystemTest, ThrowingFixedAndLateUpdatesAreLoggedWithTheirPhaseAndUnregistered) {
  struct Thrower : IFixedUpdatable, ILateUpdatable {
    int fixeds = 0, lates = 0;
    void OnSystemFixedUpdate(float) override {
      ++fixeds;
      throw std::runtime_error("fixed boom");
    }
    void OnSystemLateUpdate(float) override {
      ++lates;
      throw std::runtime_error("late boom");
    }
  } thrower;
  Probe other;
  LogCapture log;
  UpdateSystem::StartFixedUpdate(&thrower);
  UpdateSystem::StartLateUpdate(&thrower);
  UpdateSystem::StartFixedUpdate(&other);
  UpdateSystem::StartLateUpdate(&other);
  Frames(10);
  EXPECT_EQ(thrower.fixeds, 1);
  EXPECT_EQ(thrower.lates, 1);
  // Fixed updates follow their own time step, so their number in 10 frames is only bounded, while
  // late updates come exactly once per frame.
  EXPECT_GT(other.fixeds, 1);
  EXPECT_EQ(other.lates, 10);
  ASSERT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_EQ(log.Count(LogLevel::Error, " Stack: "), 2);
  int fixedLines = 0, lateLines = 0;
  for (const auto& e : log.Entries()) {
    fixedLines += e.text.rfind("[FixedUpdate] Unhandled ex:: fixed boom", 0) == 0 ? 1 : 0;
    lateLines += e.text.rfind("[LateUpdate] Unhandled ex:: late boom", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(fixedLines, 1);
  EXPECT_EQ(lateLines, 1);
}

// The late pass runs after everything of the frame phase, including routines
// started after the dispatcher's own.
TEST_F(UpdateSystemTest, LateUpdatesFollowTheWholeFramePhase) {
  std::vector<char> order;
  struct Both : IUpdatable, ILateUpdatable {
    std::vector<char>* o;
    void OnSystemUpdate(float) override { o->push_back('u'); }
    void OnSystemLateUpdate(float) override { o->push_back('l'); }
  } both;
  both.o = &order;
  UpdateSystem::StartLateUpdate(&both);
  UpdateSystem::StartUpdate(&both);
  struct Marker {
    static Platform::Routine Run(std::vector<char>& o) {
      for (;;) {
        // Waits before it writes, so starting the routine cannot put an 'r' ahead of the first
        // frame's 'u'.
        co_await Platform::NextFrame{};
        o.push_back('r');
      }
    }
  };
  auto handle = Platform::RoutineRunner::Run(Marker::Run(order), Platform::RoutinePhase::Frame);
  Frames(3);
  // The routine holds a reference to the local vector and never ends by itself, so it must be
  // stopped before the test returns.
  Platform::RoutineRunner::Stop(handle);
  EXPECT_EQ(order, (std::vector<char>{'u', 'r', 'l', 'u', 'r', 'l', 'u', 'r', 'l'}));
}

// Ticks one second apart plus a jitter of at most 0.02 s either way; frames of
// 0.3 s overshoot each interval by up to 0.3 s, which is dropped, not carried:
// every interval then takes exactly four frames.
TEST_F(UpdateSystemTest, TickIntervalsAreTheRateWithAJitterAndDropTheOvershoot) {
  // Any interval from 0.98 to 1.02 s is still running after three frames (0.9 s) and over after
  // four (1.2 s). Carrying the 0.2 s overshoot into the next interval would let some ticks come
  // after only three frames.
  host = std::make_unique<Platform::HeadlessHost>(*engine, 0.3f);
  // Keeps only the value written right after a tick, which is the newly drawn interval. Other
  // writes are passed on without being recorded.
  struct Recorder : Ticker {
    bool justTicked = false;
    std::vector<float> intervals;
    void SetTimeBeforeTickUpdate(float v) override {
      if (justTicked) intervals.push_back(v);
      justTicked = false;
      Ticker::SetTimeBeforeTickUpdate(v);
    }
    void OnSystemTickUpdate(float dt) override {
      Ticker::OnSystemTickUpdate(dt);
      justTicked = true;
    }
  } t;
  TickUpdateSystem::StartTickUpdate(&t);
  Seconds(60.f);
  // 60 s at 1.2 s per tick gives about 50 intervals; 40 leaves some margin and is enough to judge
  // the spread.
  ASSERT_GE(t.intervals.size(), 40u);
  // Both start outside the possible range, so the first interval replaces them.
  float low = 10.f, high = -10.f;
  for (float v : t.intervals) {
    EXPECT_GE(v, 1.f + TickUpdateSystem::DistributionMinRange - 1e-6f);
    EXPECT_LE(v, 1.f + TickUpdateSystem::DistributionMaxRange + 1e-6f);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_GT(high - low, 0.02f) << "the jitter spreads the intervals";
  for (std::size_t i = 1; i < t.tickTimes.size(); ++i)
    EXPECT_NEAR(t.tickTimes[i] - t.tickTimes[i - 1], 1.2f, 1e-3f) << "tick " << i;
}

TEST_F(UpdateSystemTest, AThrowingTickIsLoggedAndRemovedWithItsTimeUnwritten) {
  struct Thrower : Ticker {
    int calls = 0, writes = 0;
    void SetTimeBeforeTickUpdate(float v) override {
      ++writes;
      Ticker::SetTimeBeforeTickUpdate(v);
    }
    void OnSystemTickUpdate(float) override {
      ++calls;
      throw std::runtime_error("tick boom");
    }
  } thrower;
  // With rate 0 a tick is due in every frame, as the five ticks of the other object in five frames
  // show.
  thrower.rate = 0.f;
  Ticker other;
  other.rate = 0.f;
  LogCapture log;
  TickUpdateSystem::StartTickUpdate(&thrower);
  TickUpdateSystem::StartTickUpdate(&other);
  Frames(5);
  EXPECT_EQ(thrower.calls, 1);
  // The next interval is written only after the tick returns normally, so a tick that throws
  // leaves the stored time untouched.
  EXPECT_EQ(thrower.writes, 0);
  EXPECT_EQ(other.tickTimes.size(), 5u);
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  // Ticks are logged under the Update phase, not one of their own.
  EXPECT_EQ(log.Entries()[0].text.rfind("[Update] Unhandled ex:: tick boom", 0), 0u) << log.Entries()[0].text;
}

TEST_F(UpdateSystemTest, TimeScaleHalvesEveryDeltaButNotTicks) {
  UpdateSystem::SetTimeScale(0.5f);
  Probe p;
  // Probe has several updatable bases, so the cast goes through IUpdatable to name one of them.
  // The call must still find the other kinds the object implements.
  UpdateSystemExt::StartAllUpdates(static_cast<IAnyUpdatable*>(static_cast<IUpdatable*>(&p)));
  Ticker t;
  t.rate = 0.f;
  // Negative so that a tick that never comes cannot pass for a real delta.
  float tickDt = -1.f;
  struct DtTicker : Ticker {
    float* out;
    void OnSystemTickUpdate(float dt) override { *out = dt; }
  } dtTicker;
  dtTicker.out = &tickDt;
  dtTicker.rate = 0.f;
  UpdateSystem::StartUpdate(&p);
  TickUpdateSystem::StartTickUpdate(&dtTicker);
  const float before = UpdateSystem::TimeTotal();
  Frames(60);
  // Each scaled delta is 1/120 s, and 60 of them add up to the 0.5 s expected of the total time.
  // The tick still receives the full 1/60 s.
  const float frame = 1.f / 60.f;
  EXPECT_FLOAT_EQ(p.lastUpdate, frame * 0.5f);
  EXPECT_FLOAT_EQ(p.lastSecond, frame * 0.5f);
  EXPECT_FLOAT_EQ(p.lastLate, frame * 0.5f);
  EXPECT_FLOAT_EQ(p.lastFixed, Platform::Time::fixedDeltaTime() * 0.5f);
  EXPECT_NEAR(UpdateSystem::TimeTotal() - before, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(tickDt, frame);
  EXPECT_GT(p.fixeds, 0);
}

TEST_F(UpdateSystemTest, SecondUpdateFollowsEveryUpdateOfTheFrame) {
  std::vector<char> order;
  struct First : IUpdatable {
    std::vector<char>* o;
    void OnSystemUpdate(float) override { o->push_back('u'); }
  } u1, u2;
  struct Second : ISecondUpdatable {
    std::vector<char>* o;
    void OnSystemSecondUpdate(float) override { o->push_back('s'); }
  } s1;
  u1.o = u2.o = s1.o = &order;
  // Registered before the others on purpose: it is called last all the same, because the phase
  // decides before the order of registration does.
  UpdateSystem::StartSecondUpdate(&s1);
  UpdateSystem::StartUpdate(&u1);
  UpdateSystem::StartUpdate(&u2);
  Frames(1);
  EXPECT_EQ(order, (std::vector<char>{'u', 'u', 's'}));
}

TEST_F(UpdateSystemTest, TickerTicksFirstFrameThenAboutOncePerSecond) {
  Ticker t;
  TickUpdateSystem::StartTickUpdate(&t);
  Frames(1);
  ASSERT_EQ(t.tickTimes.size(), 1u);
  Seconds(10.f);
  // A gap is at most 1.02 s plus one frame, about 1.04 s, so 10 s hold at least nine gaps after
  // the first tick.
  ASSERT_GE(t.tickTimes.size(), 9u);
  const float frame = 1.f / 60.f;
  for (std::size_t i = 1; i < t.tickTimes.size(); ++i) {
    float interval = t.tickTimes[i] - t.tickTimes[i - 1];
    EXPECT_GE(interval, 0.98f - 1e-4f);
    // A tick can happen only on a frame, so it may come up to one frame after its interval has run
    // out, but never before.
    EXPECT_LE(interval, 1.02f + frame + 1e-4f);
  }
}

// The two overloads differ in reach. Given the interface, the call starts each kind the object
// implements; given the component, it starts only the normal and the fixed updates, so the second
// and tick counters stay at 0.
TEST_F(UpdateSystemTest, StartAllUpdatesInterfaceAndComponentForms) {
  struct Both : Platform::Behaviour, IUpdatable, IFixedUpdatable, ISecondUpdatable, ITickUpdatable {
    DASHERS_COMPONENT(Both, Platform::Behaviour)

    int u = 0, f = 0, s = 0, t = 0;
    float before = 0;
    void OnSystemUpdate(float) override { ++u; }
    void OnSystemFixedUpdate(float) override { ++f; }
    void OnSystemSecondUpdate(float) override { ++s; }
    float TimeBeforeTickUpdate() const override { return before; }
    void SetTimeBeforeTickUpdate(float v) override { before = v; }
    float UpdateTickRate() const override { return 10.f; }
    void OnSystemTickUpdate(float) override { ++t; }
  };
  auto& viaInterface = Make("i").AddComponent<Both>();
  auto& viaComponent = Make("c").AddComponent<Both>();
  UpdateSystemExt::StartAllUpdates(static_cast<IAnyUpdatable*>(static_cast<IUpdatable*>(&viaInterface)));
  UpdateSystemExt::StartAllUpdates(static_cast<Platform::Component&>(viaComponent));
  Frames(5);
  EXPECT_EQ(viaInterface.u, 5);
  EXPECT_GT(viaInterface.f, 0);
  EXPECT_EQ(viaInterface.s, 5);
  // The first tick comes at once, and the next is due only after about 10 s, far beyond these 5
  // frames.
  EXPECT_EQ(viaInterface.t, 1);
  EXPECT_EQ(viaComponent.u, 5);
  EXPECT_GT(viaComponent.f, 0);
  EXPECT_EQ(viaComponent.s, 0);
  EXPECT_EQ(viaComponent.t, 0);
  // Stopping ends every kind it started, the tick included (its next one was
  // due within the 10 s run below).
  UpdateSystemExt::StopAllUpdates(static_cast<IAnyUpdatable*>(static_cast<IUpdatable*>(&viaInterface)));
  UpdateSystemExt::StopAllUpdates(static_cast<Platform::Component&>(viaComponent));
  const int u = viaInterface.u, f = viaInterface.f, s = viaInterface.s, t = viaInterface.t;
  const int componentUpdates = viaComponent.u, componentFixeds = viaComponent.f;
  // Long enough for a ticker that was still registered to tick again, so an unchanged count proves
  // that it was stopped.
  Seconds(12.f);
  EXPECT_EQ(viaInterface.u, u);
  EXPECT_EQ(viaInterface.f, f);
  EXPECT_EQ(viaInterface.s, s);
  EXPECT_EQ(viaInterface.t, t);
  EXPECT_EQ(viaComponent.u, componentUpdates);
  EXPECT_EQ(viaComponent.f, componentFixeds);
}

TEST_F(UpdateSystemTest, ObjectsRegisteredBeforeTheRoutinesStartArePickedUp) {
  // A second engine: register before its start-up hooks run.
  engine.reset();
  // The old engine has been released before this line. Assigning directly would build the new one
  // while the old one still existed.
  engine = std::make_unique<Platform::Engine>();
  Probe p;
  // No dispatcher routine runs yet, so the registration has to be kept until Boot starts them.
  UpdateSystem::StartUpdate(&p);
  engine->Boot();
  // The fixture's host was made for the old engine, so a new one is needed to step this engine.
  host = std::make_unique<Platform::HeadlessHost>(*engine);
  Frames(2);
  // One call for each frame, so the early registration is neither lost nor delayed by a pass.
  EXPECT_EQ(p.updates, 2);
}

}  // namespace
