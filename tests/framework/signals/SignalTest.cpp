/*
 * Pins down how signals deliver: Fire calls the handlers synchronously in subscription order, an
 * exception from a handler comes back out of Fire, and a delivery in progress keeps to the
 * subscriptions it started with. The first tests use local Signal objects; the later ones share
 * the static signals of Data::Hub, so their subscriptions are held in local handles or tied to a
 * game object. Handlers write to captured locals, which the tests read once Fire has returned.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/signals/Hub.h"
#include "framework/signals/Signal.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

using SignalsFramework::NonAllocTuple;
using SignalsFramework::Signal;

namespace {

using SignalTest = TestSupport::EngineFixture;

TEST_F(SignalTest, DeliversInSubscriptionOrderBeforeFireReturns) {
  Signal<int> s;
  s.Fire(1);  // nobody listening: no effect
  std::vector<std::string> got;
  auto a = s.Subscribe([&](int v) { got.push_back("A" + std::to_string(v)); });
  auto b = s.Subscribe([&](int v) { got.push_back("B" + std::to_string(v)); });
  s.Fire(5);
  EXPECT_EQ(got, (std::vector<std::string>{"A5", "B5"}));
  a.Dispose();
  s.Fire(6);
  EXPECT_EQ(got.back(), "B6");
  EXPECT_EQ(got.size(), 3u);
}

TEST_F(SignalTest, TwoValuesArriveAsOneRecord) {
  Signal<int, bool> s;
  NonAllocTuple<int, bool> seen{0, false};
  int calls = 0;
  auto sub = s.Subscribe([&](const NonAllocTuple<int, bool>& t) {
    seen = t;
    ++calls;
  });
  s.Fire(3, true);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen.X1, 3);
  EXPECT_TRUE(seen.X2);
}

// Value 1 makes the first handler throw, so that delivery stops before the second one and later
// stays empty. The second is still subscribed afterwards and receives 2.
TEST_F(SignalTest, ThrowingHandlerReachesTheFirerAndTheSignalStaysUsable) {
  Signal<int> s;
  std::vector<int> later;
  auto a = s.Subscribe([](int v) {
    if (v == 1) throw std::runtime_error("bad");
  });
  auto b = s.Subscribe([&](int v) { later.push_back(v); });
  EXPECT_THROW(s.Fire(1), std::runtime_error);
  EXPECT_TRUE(later.empty());
  s.Fire(2);
  EXPECT_EQ(later, (std::vector<int>{2}));
}

TEST_F(SignalTest, ChangesDuringADeliveryDoNotDisturbIt) {
  Signal<> s;
  std::vector<std::string> got;
  Platform::Subscription second, added;
  auto first = s.Subscribe([&] {
    got.push_back("first");
    second.Dispose();  // still reached by this delivery
    added = s.Subscribe([&] { got.push_back("added"); });
  });
  second = s.Subscribe([&] { got.push_back("second"); });
  s.Fire();
  EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
  got.clear();
  first.Dispose();
  s.Fire();
  EXPECT_EQ(got, (std::vector<std::string>{"added"}));
}

// Fire(1) makes a push 1 and fire 2 from inside its handler. The inner delivery runs to its end,
// pushing 2 and 20, before the outer one goes on to b and pushes 10.
TEST_F(SignalTest, NestedFiringDeliversDepthFirst) {
  Signal<int> s;
  std::vector<int> got;
  auto a = s.Subscribe([&](int v) {
    got.push_back(v);
    if (v == 1) s.Fire(2);
  });
  auto b = s.Subscribe([&](int v) { got.push_back(10 * v); });
  s.Fire(1);
  EXPECT_EQ(got, (std::vector<int>{1, 2, 20, 10}));
}

TEST_F(SignalTest, FiringAllocatesNothing) {
  int sum = 0;
  auto a = Data::Hub::SROptionsFloatChanged.Subscribe(
      [&](std::string_view name, float v) { sum += int(v) + int(name.size()); });
  auto b = Data::Hub::CurrentPlayerScoreChanged.Subscribe([&](int v) { sum += v; });
  auto c = Data::Hub::GameStarted.Subscribe([&] { ++sum; });
  // A string payload is handed over as it is: one past the short-string
  // buffer would allocate if it were copied.
  const std::string theme = "a theme id well past fifteen characters";
  const std::string* seen = nullptr;
  auto d = Data::Hub::ThemeChanged.Subscribe([&](const std::string& id) { seen = &id; });
  // Counting starts after the subscriptions and the long string are made, since those may
  // allocate.
  TestSupport::AllocationCounter counter;
  // Round i adds 2 plus the 21 characters of the name, then i, then 1, so sum ends at 2300 + 4950
  // + 100 = 7350.
  for (int i = 0; i < 100; ++i) {
    Data::Hub::SROptionsFloatChanged.Fire("DirInterpolationSpeed", 2.f);
    Data::Hub::CurrentPlayerScoreChanged.Fire(i);
    Data::Hub::GameStarted.Fire();
    Data::Hub::ThemeChanged.Fire(theme);
  }
  EXPECT_EQ(counter.count(), 0u);
  EXPECT_GT(sum, 0);
  EXPECT_EQ(seen, &theme);
}

TEST_F(SignalTest, TiedSubscriptionEndsWithItsObject) {
  int calls = 0;
  auto& go = Make("listener");
  Data::Hub::GameStarted.Subscribe([&] { ++calls; }).AddTo(go);
  Data::Hub::GameStarted.Fire();
  Platform::Scene::Destroy(&go);
  // The subscription has to be gone one frame after Destroy; the test does not ask for it to end
  // at the call itself.
  Frames(1);
  Data::Hub::GameStarted.Fire();
  EXPECT_EQ(calls, 1);
}

TEST_F(SignalTest, ANewEngineStartsWithNoHubSubscribers) {
  int calls = 0;
  auto leaked = Data::Hub::LoadCurrentLevel.Subscribe([&] { ++calls; });
  // The old engine is destroyed first: a plain assignment would construct the new one while the
  // old one still existed.
  engine.reset();
  engine = std::make_unique<Platform::Engine>();
  Data::Hub::LoadCurrentLevel.Fire();
  EXPECT_EQ(calls, 0);
}

}  // namespace
