/*
 * Tests two ways of filling pools ahead of use: a pre-warmer that applies its whole entry list
 * when the scene starts, and one that creates limited batches from a routine over many frames.
 * Both receive their entries while inactive and start after activation. The per-frame tests
 * compare object counts around single frames to see batch size, spacing and order, and fire Hub
 * signals to switch preloading off and on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PoolingFixture.h"
#include "framework/pooling/PoolingGameLogic.h"
#include "framework/pooling/PoolingPreWarmPerFrame.h"
#include "framework/pooling/PoolingPreWarmer.h"
#include "framework/signals/Hub.h"
#include "platform/core/Scene.h"
#include "platform/log/LogCapture.h"

using Pooling::PoolData;
using Pooling::PoolingExt;
using Pooling::PoolType;

namespace PoolingTests {
namespace {

class PreWarmerTest : public PoolingFixture {
 protected:
  PreWarmerTest() {
    a = MakeTemplate("warm-a");
    b = MakeTemplate("warm-b");
    c = MakeTemplate("warm-c");
  }

  // Built inactive so that the scene data is in place before it wakes up.
  template <class T>
  T& MakeConfigured(const char* name, std::vector<PoolData> entries) {
    auto& go = Make(name);
    go.SetActive(false);
    T& component = go.AddComponent<T>();
    component.SetCookObjects(std::move(entries));
    // The object is still inactive here. The caller activates it, after any further settings or
    // once a log capture is in place.
    return component;
  }

  const Platform::Template* a = nullptr;
  const Platform::Template* b = nullptr;
  const Platform::Template* c = nullptr;
};

TEST_F(PreWarmerTest, ImmediatePreWarmerSustainsEveryEntryWhenTheSceneStarts) {
  auto& warmer = MakeConfigured<Pooling::PoolingPreWarmer>("warmer", {{a, 3, PoolType::GenericPooler},
                                                                      {b, 2, PoolType::AutoPooler},
                                                                      {a, 5, PoolType::GenericPooler},
                                                                      {c, 4, PoolType::None}});
  Platform::Log::SetConsoleEnabled(false);
  Platform::LogCapture log;
  warmer.gameObject().SetActive(true);
  Platform::Log::SetConsoleEnabled(true);
  // The duplicate is reported while the object wakes up, before any frame has run.
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning,
                      "PoolerPreWarmer:: Duplicate of prefab warm-a. Only first one will be used"),
            1);
  EXPECT_EQ(PoolingExt::PoolPreWarmer(), &warmer);
  EXPECT_EQ(Pooling::PoolingPreWarmer::Instance(), &warmer);
  EXPECT_EQ(warmer.LookupEntry(a)->NumberOfObjects, 3);  // the first entry is the remembered one
  EXPECT_EQ(generic->GetTotalObjectCount(a), 0);         // nothing before the scene starts

  Frames(1);
  EXPECT_EQ(PoolOf(a).AvailableElementsCount(), 5);  // every entry applied in order: the later count wins
  EXPECT_EQ(PoolOf(b, autoPooler).AvailableElementsCount(), 2);
  // An entry of type None is passed over here: neither pooler gets a pool for it.
  EXPECT_EQ(generic->FindPool(c), nullptr);
  EXPECT_EQ(autoPooler->FindPool(c), nullptr);
  PoolOf(a).AvailableElements.ForEach([](Pooling::IGenericPoolElement* e) {
    EXPECT_TRUE(Platform::VectorEquals(e->transform().position(), Platform::Vector3(2000.f)));
  });
}

TEST_F(PreWarmerTest, AddedEntryIsWarmedAtOnceAndReplacesTheFirstOfItsTemplate) {
  auto& warmer = MakeConfigured<Pooling::PoolingPreWarmer>(
      "warmer", {{a, 4, PoolType::GenericPooler}, {b, 1, PoolType::GenericPooler}, {a, 6, PoolType::GenericPooler}});
  Platform::Log::SetConsoleEnabled(false);
  warmer.gameObject().SetActive(true);
  Platform::Log::SetConsoleEnabled(true);
  Frames(1);
  // The entries for this template ran in order, 4 and then 6, so six are waiting.
  ASSERT_EQ(PoolOf(a).AvailableElementsCount(), 6);

  PoolingExt::AddEntryGeneric(a, 2);
  // The new target of 2 trims the six at once, with no frame in between.
  EXPECT_EQ(PoolOf(a).AvailableElementsCount(), 2);
  EXPECT_EQ(warmer.LookupEntry(a)->NumberOfObjects, 2);
  ASSERT_EQ(warmer.CookObjects().size(), 3u);
  // Only the first entry for the template is overwritten, from 4 to 2; the later duplicate keeps
  // its 6.
  EXPECT_EQ(warmer.CookObjects()[0].NumberOfObjects, 2);
  EXPECT_EQ(warmer.CookObjects()[2].NumberOfObjects, 6);

  PoolingExt::AddEntryAuto(c, 3);
  EXPECT_EQ(PoolOf(c, autoPooler).AvailableElementsCount(), 3);
  ASSERT_NE(warmer.LookupEntry(c), nullptr);
  EXPECT_EQ(warmer.LookupEntry(c)->PoolType, PoolType::AutoPooler);
  EXPECT_EQ(warmer.CookObjects().size(), 3u);  // a new template goes to the lookup only
}

class PerFrameTest : public PreWarmerTest {
 protected:
  // This component switches preloading on and off in answer to Hub signals, which the match and
  // lobby tests depend on.
  PerFrameTest() { Make("logic").AddComponent<Pooling::PoolingGameLogic>(); }

  // A routine started from Start is first resumed in that same frame's pass,
  // so a couple of skipped frames put every step of the walk in a frame of its own.
  Pooling::PoolingPreWarmPerFrame& MakePerFrame(std::vector<PoolData> entries, int perFrame = 10, int skip = 2) {
    auto& w = MakeConfigured<Pooling::PoolingPreWarmPerFrame>("per-frame", std::move(entries));
    w.SetObjectsPerFrame(perFrame);
    w.SetSkipFirstFrames(skip);
    w.gameObject().SetActive(true);
    return w;
  }

  // How many objects each frame created for the template, frame by frame.
  std::vector<int> CreationsPerFrame(const Platform::Template* t, int frames,
                                     Pooling::GenericPooler* pooler = nullptr) {
    pooler = pooler ? pooler : generic;
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
      // The total covers elements in use and available, so a hand-out of an existing element does
      // not look like a creation.
      int before = pooler->GetTotalObjectCount(t);
      Frames(1);
      out.push_back(pooler->GetTotalObjectCount(t) - before);
    }
    return out;
  }
  // Leaves out idle frames, so a test can compare batch sizes without fixing the frames they fall
  // in.
  static std::vector<int> NonZero(const std::vector<int>& v) {
    std::vector<int> out;
    for (int x : v)
      if (x) out.push_back(x);
    return out;
  }
};

TEST_F(PerFrameTest, CreatesAtMostObjectsPerFrameUntilTheTotalIsReached) {
  struct Case {
    int target;
    int perFrame;
    int inUseBefore;
    std::vector<int> creations;
  };
  // A target of 25 at 10 per frame gives 10, 10 and 5. With five already in use only 20 are
  // missing, hence two batches: unlike SustainPool, elements in use count towards the target here.
  // A target of 0 creates nothing.
  const std::vector<Case> cases{
      {25, 10, 0, {10, 10, 5}}, {25, 10, 5, {10, 10}}, {3, 10, 0, {3}}, {0, 10, 0, {}}, {4, 0, 0, {}}};
  int index = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "target " << k.target << ", in use " << k.inUseBefore);
    const Platform::Template* t = MakeTemplate("per-frame-" + std::to_string(index++));
    for (int i = 0; i < k.inUseBefore; ++i) PoolingExt::Pool<Probe>(t);
    auto& w = MakePerFrame({{t, k.target, PoolType::GenericPooler}}, k.perFrame);
    // Twelve frames leave room for the two skipped ones and three batches two frames apart, with
    // time to drop the finished entry.
    std::vector<int> got = CreationsPerFrame(t, 12);
    EXPECT_EQ(NonZero(got), k.creations);
    if (k.perFrame > 0) {
      EXPECT_TRUE(w.PendingEntries().empty());
    } else {
      EXPECT_EQ(w.PendingEntries().size(), 1u);  // never satisfied, never dropped
    }
    // Removing the pre-warmer ends its routine, so the entry that is never satisfied does not run
    // on into later cases.
    Platform::Scene::Destroy(&w.gameObject());
    Frames(1);
  }
}

TEST_F(PerFrameTest, PassesComeEveryOtherFrameAndTheEntryIsDroppedOnTheFourth) {
  auto& w = MakePerFrame({{a, 25, PoolType::GenericPooler}});
  std::vector<int> got = CreationsPerFrame(a, 10);
  // One entry: handled, one frame's wait after it, then the next pass.
  std::vector<int> frames;
  for (std::size_t i = 0; i < got.size(); ++i)
    if (got[i]) frames.push_back(static_cast<int>(i));
  ASSERT_EQ(frames.size(), 3u);
  // The gap is exactly two frames because a single entry is followed by one frame of waiting; a
  // longer list would space its batches differently.
  EXPECT_EQ(frames[1] - frames[0], 2);
  EXPECT_EQ(frames[2] - frames[1], 2);
  EXPECT_TRUE(w.PendingEntries().empty());
  EXPECT_EQ(PoolOf(a).AvailableElementsCount(), 25);
  PoolOf(a).AvailableElements.ForEach([](Pooling::IGenericPoolElement* e) {
    EXPECT_FALSE(e->gameObject().activeSelf());
    EXPECT_TRUE(Platform::VectorEquals(e->transform().position(), Platform::Vector3(2000.f)));
  });
}

TEST_F(PerFrameTest, SkipsTheFirstFrames) {
  // Both pre-warmers run side by side, so whatever start-up delay they share cancels out and the
  // difference is just 8 - 2 = 6 frames.
  MakePerFrame({{a, 1, PoolType::GenericPooler}}, 10, 2);
  MakePerFrame({{b, 1, PoolType::GenericPooler}}, 10, 8);
  std::vector<int> ga, gb;
  for (int i = 0; i < 16; ++i) {
    int beforeA = generic->GetTotalObjectCount(a), beforeB = generic->GetTotalObjectCount(b);
    Frames(1);
    ga.push_back(generic->GetTotalObjectCount(a) - beforeA);
    gb.push_back(generic->GetTotalObjectCount(b) - beforeB);
  }
  // Gives the index of the first frame that created one object, or the vector's size if none did.
  auto first = [](const std::vector<int>& v) { return static_cast<int>(std::find(v.begin(), v.end(), 1) - v.begin()); };
  EXPECT_EQ(first(gb) - first(ga), 6);
}

TEST_F(PerFrameTest, WalksTheQueueFromLastToFirstOneEntryPerFrame) {
  MakePerFrame({{a, 1, PoolType::GenericPooler}, {b, 1, PoolType::GenericPooler}, {c, 1, PoolType::AutoPooler}});
  std::vector<std::string> order;
  for (int i = 0; i < 10; ++i) {
    int ta = generic->GetTotalObjectCount(a), tb = generic->GetTotalObjectCount(b),
        tc = autoPooler->GetTotalObjectCount(c);
    Frames(1);
    // Templates created in the same frame would join into one string such as "ab" and break the
    // comparison, which is how one entry per frame is proved.
    std::string frame;
    if (generic->GetTotalObjectCount(a) > ta) frame += "a";
    if (generic->GetTotalObjectCount(b) > tb) frame += "b";
    if (autoPooler->GetTotalObjectCount(c) > tc) frame += "c";
    if (!frame.empty()) order.push_back(frame);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_TRUE(PoolOf(c, autoPooler).AvailableElements.items().front()->UsesAutoPool());
}

TEST_F(PerFrameTest, RestsDuringAMatchAndResumesOnTheWayToTheLobby) {
  EXPECT_TRUE(PoolingExt::ShouldPreloadOverTime());
  Data::Hub::GameStarted.Fire();
  EXPECT_FALSE(PoolingExt::ShouldPreloadOverTime());
  // Made while preloading is off, the routine must stay alive and idle for 30 frames, since
  // nothing restarts it when the lobby signal arrives.
  MakePerFrame({{a, 25, PoolType::GenericPooler}});
  EXPECT_EQ(NonZero(CreationsPerFrame(a, 30)), std::vector<int>{});

  Data::Hub::RequestLobbyTransition.Fire();
  EXPECT_TRUE(PoolingExt::ShouldPreloadOverTime());
  EXPECT_EQ(NonZero(CreationsPerFrame(a, 12)), (std::vector<int>{10, 10, 5}));
}

TEST_F(PerFrameTest, TheSwitchIsReadOnlyAtTheStartOfAPass) {
  MakePerFrame({{a, 20, PoolType::GenericPooler}, {b, 20, PoolType::GenericPooler}});
  // Run until b (the last entry) has just been handled, then start a match.
  int guard = 0;
  while (generic->GetTotalObjectCount(b) == 0 && guard++ < 20) Frames(1);
  ASSERT_EQ(generic->GetTotalObjectCount(b), 10);
  // Stopping exactly here matters: b was handled and a not yet, so the match starts in the middle
  // of a pass.
  ASSERT_EQ(generic->GetTotalObjectCount(a), 0);
  Data::Hub::GameStarted.Fire();
  Frames(20);
  // Both wanted 20. Entry a still gets its batch of 10 after the signal, but neither gets a second
  // one.
  EXPECT_EQ(generic->GetTotalObjectCount(a), 10);  // the pass under way finishes
  EXPECT_EQ(generic->GetTotalObjectCount(b), 10);  // no new pass begins
}

TEST_F(PerFrameTest, EntryOfTypeNoneEndsTheRoutineWithAnError) {
  Platform::Log::SetConsoleEnabled(false);
  Platform::LogCapture log;
  auto& w = MakePerFrame({{a, 2, PoolType::GenericPooler}, {b, 2, PoolType::None}});
  Frames(10);
  Platform::Log::SetConsoleEnabled(true);
  EXPECT_EQ(log.Count(Platform::LogLevel::Error, "out of range"), 1);
  EXPECT_EQ(generic->GetTotalObjectCount(a), 0);  // b came first in the walk and ended it
  // The error ends the walk before anything is removed, so both entries remain pending.
  EXPECT_EQ(w.PendingEntries().size(), 2u);
}

TEST_F(PerFrameTest, GameLogicSubscriptionsEndWithItsObject) {
  auto* logic = scene().FindObjectOfType<Pooling::PoolingGameLogic>();
  ASSERT_NE(logic, nullptr);
  logic->TogglePreloading(false);
  EXPECT_FALSE(PoolingExt::ShouldPreloadOverTime());
  // Turns preloading back on first, so that a GameStarted handler surviving the object would
  // visibly switch it off below.
  Data::Hub::RequestLobbyTransition.Fire();
  EXPECT_TRUE(PoolingExt::ShouldPreloadOverTime());
  Platform::Scene::Destroy(&logic->gameObject());
  Frames(1);
  Data::Hub::GameStarted.Fire();
  EXPECT_TRUE(PoolingExt::ShouldPreloadOverTime());
}

}  // namespace
}  // namespace PoolingTests
