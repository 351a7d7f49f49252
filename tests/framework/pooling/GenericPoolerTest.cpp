/*
 * Drives the poolers through their public calls and checks what they count, order and remember,
 * with Probe as the pooled element that logs what happens to it. A request finds or creates the
 * pool of its template, takes the earliest returned element or builds one, and commissions it.
 * Decommissioning sends the element back by its pool reference and its auto flag. Tests compare
 * the two sets of a pool, available and in use, with Probe's own counters, so a lost, doubled or
 * needlessly built element shows up. Later tests cover destruction, missing poolers and
 * allocation. Expected totals of Probe::built count from the start of each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "PoolingFixture.h"
#include "framework/pooling/PoolingExt.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/Weak.h"
#include "platform/log/LogCapture.h"
#include "support/AllocationCounter.h"

using Platform::Quaternion;
using Platform::Vector3;
using Pooling::PoolingExt;

namespace PoolingTests {
namespace {

using GenericPoolerTest = PoolingFixture;

// Lies far from the other positions used in these tests, so an element found here can only have
// been put here by a pre-creating call.
const Vector3 kPark{2000.f, 2000.f, 2000.f};

// The pool does not exist until the first request, which creates the pool, its container under the
// pooler and one element. The auto flag and the pool reference checked near the end are what a
// later return goes by, so they must be set as soon as the element is handed out.
TEST_F(GenericPoolerTest, FirstRequestCreatesPoolContainerAndOneCommissionedElement) {
  EXPECT_EQ(generic->FindPool(probe), nullptr);
  Probe* p = Take();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Probe::built, 1);

  Pooling::GenericPool* pool = generic->FindPool(probe);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(generic->FindPoolByIdentity(pool->Identity()), pool);
  ASSERT_NE(pool->Parent, nullptr);
  EXPECT_EQ(pool->Parent->parent(), &generic->transform());
  EXPECT_EQ(p->transform().parent(), pool->Parent);

  EXPECT_TRUE(p->IsCommissioned());
  EXPECT_EQ(p->commissions, 1);
  EXPECT_TRUE(p->gameObject().activeInHierarchy());
  EXPECT_FALSE(p->UsesAutoPool());
  EXPECT_EQ(p->PoolRef(), pool->Identity());
  EXPECT_EQ(pool->InUseElementsCount(), 1);
  EXPECT_EQ(pool->AvailableElementsCount(), 0);
  EXPECT_EQ(generic->GetTotalObjectCount(probe), 1);
}

// The element starts under a foreign parent and is then moved. Returning it puts it back under the
// pool's container but keeps its world position at (7, 1, 3): a return does not move it to a
// parking position. The next request must reuse it, so the build count stays at 1 while its
// commissions reach 2.
TEST_F(GenericPoolerTest, ReturnedElementIsParkedAndHandedOutAgainWithoutBuilding) {
  auto& elsewhere = Make("elsewhere");
  elsewhere.transform().SetPosition({5.f, 0.f, 5.f});
  Probe* first = PoolingExt::Pool<Probe>(probe, &elsewhere.transform(), false);
  first->transform().SetPosition({7.f, 1.f, 3.f});
  first->Decommission();

  Pooling::GenericPool& pool = PoolOf(probe);
  EXPECT_FALSE(first->IsCommissioned());
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_EQ(first->transform().parent(), pool.Parent);
  EXPECT_TRUE(Platform::VectorEquals(first->transform().position(), Vector3(7.f, 1.f, 3.f)));
  EXPECT_EQ(pool.AvailableElementsCount(), 1);
  EXPECT_EQ(pool.InUseElementsCount(), 0);

  Probe* again = Take();
  EXPECT_EQ(again, first);
  EXPECT_EQ(Probe::built, 1);
  EXPECT_EQ(again->commissions, 2);
  EXPECT_TRUE(again->IsCommissioned());
  EXPECT_TRUE(again->gameObject().activeInHierarchy());
  EXPECT_EQ(pool.InUseElementsCount(), 1);
  EXPECT_EQ(pool.AvailableElementsCount(), 0);
}

// Both elements carry the same pool reference, since one template has one pool per pooler.
TEST_F(GenericPoolerTest, TwoRequestsWithoutReturnGiveTwoElements) {
  Probe* a = Take();
  Probe* b = Take();
  EXPECT_NE(a, b);
  EXPECT_EQ(Probe::built, 2);
  EXPECT_EQ(PoolOf(probe).InUseElementsCount(), 2);
  EXPECT_EQ(PoolOf(probe).AvailableElementsCount(), 0);
  EXPECT_EQ(a->PoolRef(), b->PoolRef());
}

// Probe leaves Decommission early when it is no longer commissioned, so the second call never
// reaches the pool. A second return would leave p available twice, and two later callers could end
// up sharing it.
TEST_F(GenericPoolerTest, SecondDecommissionOfGuardedElementDoesNothing) {
  Probe* p = Take();
  Probe* other = Take();
  p->Decommission();
  p->Decommission();
  EXPECT_EQ(p->returns, 1);
  EXPECT_EQ(PoolOf(probe).AvailableElementsCount(), 1);
  EXPECT_EQ(PoolOf(probe).InUseElementsCount(), 1);
  // The stale second call must not have touched what is handed out next.
  EXPECT_EQ(Take(), p);
  EXPECT_TRUE(p->IsCommissioned());
  // The take before this one emptied the pool, so this request has to build. Getting the other
  // element here would mean handing out something still in use.
  EXPECT_NE(Take(), other);
}

// The holder is offset and turned, so applying the pose as local values would show. A rotation of
// 45 degrees under the holder's 90 would become 135 in the world, and the position would no longer
// be (1, 2, 3). The requested pose must therefore be set in world space after the parent.
TEST_F(GenericPoolerTest, EachOverloadPlacesParentThenWorldPose) {
  auto& holder = Make("holder");
  holder.transform().SetPosition({10.f, 0.f, 0.f});
  holder.transform().SetRotation(Platform::Euler({0.f, 90.f, 0.f}));
  Platform::Transform* h = &holder.transform();
  const Vector3 pos{1.f, 2.f, 3.f};
  const Quaternion rot = Platform::Euler({0.f, 45.f, 0.f});

  struct Case {
    const char* name;
    std::function<Probe*(const Platform::Template*)> take;
    bool underHolder;
    bool checkPos;
    bool checkRot;
  };
  // The two flags on the right of each row are set only where the request names a position or a
  // rotation. The same element goes through the rows in turn, so an unnamed value may be left over
  // from an earlier row and is not checked.
  std::vector<Case> cases{
      {"template", [&](auto t) { return PoolingExt::Pool<Probe>(t); }, false, false, false},
      {"position", [&](auto t) { return PoolingExt::Pool<Probe>(t, pos); }, false, true, false},
      {"rotation", [&](auto t) { return PoolingExt::Pool<Probe>(t, rot); }, false, false, true},
      {"position+rotation", [&](auto t) { return PoolingExt::Pool<Probe>(t, pos, rot); }, false, true, true},
      {"parent", [&](auto t) { return PoolingExt::Pool<Probe>(t, h, false); }, true, false, false},
      {"all", [&](auto t) { return PoolingExt::Pool<Probe>(t, pos, rot, h, false); }, true, true, true},
      {"position+parent", [&](auto t) { return generic->InstantiateFromPool<Probe>(t, pos, h, true); }, true, true,
       false},
      {"rotation+parent", [&](auto t) { return generic->InstantiateFromPool<Probe>(t, rot, h, true); }, true, false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe* p = c.take(probe);
    ASSERT_NE(p, nullptr);
    // A request that names no parent leaves the element under the pool's container, even if the
    // previous row had it under the holder.
    EXPECT_EQ(p->transform().parent(), c.underHolder ? h : PoolOf(probe).Parent);
    if (c.checkPos) {
      EXPECT_TRUE(Platform::VectorEquals(p->transform().position(), pos));
    }
    if (c.checkRot) {
      EXPECT_LT(Platform::Angle(p->transform().rotation(), rot), 0.01f);
    }
    EXPECT_TRUE(p->IsCommissioned());
    // Returning here is what lets the next row reuse the element and keeps the build count below
    // at 1.
    p->Decommission();
  }
  EXPECT_EQ(Probe::built, 1);  // one element served every case
}

TEST_F(GenericPoolerTest, HandsOutTheEarliestReturnedElementFirst) {
  std::vector<Probe*> made;
  for (int i = 0; i < 5; ++i) {
    made.push_back(Take());
    made.back()->gameObject().SetName(std::string("p").append(std::to_string(i)));
  }
  // Many cycles force the sets to close their holes; the order must survive.
  for (int cycle = 0; cycle < 40; ++cycle) {
    // Elements go back as 3, 0, 4, 1, 2, so the first take must give made[3], the second made[0],
    // and so on. The order differs from that of creation, so a pool that handed out by age would
    // fail at once.
    const int order[] = {3, 0, 4, 1, 2};
    for (int i : order) made[static_cast<std::size_t>(i)]->Decommission();
    std::vector<Probe*> got;
    for (int i = 0; i < 5; ++i) got.push_back(Take());
    for (int i = 0; i < 5; ++i) ASSERT_EQ(got[static_cast<std::size_t>(i)], made[static_cast<std::size_t>(order[i])]);
  }
  EXPECT_EQ(Probe::built, 5);
}

// Long mixed histories (runs of hand-outs, returns in any order, trims) keep
// handing out exactly the earliest returned element, as a plain queue would.
TEST_F(GenericPoolerTest, AnyHistoryHandsOutInTheOrderOfReturn) {
  // Three containers mirror the pool: what is out, the same as a set for quick lookup, and the
  // queue that the pool must agree with. Each operation on the pool below is paired with the same
  // change here.
  std::vector<Probe*> inUse;              // in no order: a return takes any of them
  std::unordered_set<const Probe*> held;  // the same, to look up
  std::deque<Probe*> queue;               // the reference: available elements, earliest returned first
  std::uint32_t seed = 12345;
  // A small generator with a fixed seed, so each run replays the same history and a failing step
  // can be reproduced. Unsigned overflow simply wraps. The low 8 bits are shifted out because they
  // repeat with a short period in such a generator. It returns 0 to n - 1, and n must not be 0.
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int step = 0; step < 3000; ++step) {
    const std::uint32_t what = next(10);
    if (what < 5) {  // a run of hand-outs
      for (std::uint32_t k = next(60) + 1; k > 0; --k) {
        Probe* got = Take();
        ASSERT_NE(got, nullptr);
        // With nothing available, the pool has to build, and the new element must not be one that
        // is already out. Otherwise the element is fixed: the front of the queue.
        if (queue.empty()) {
          EXPECT_FALSE(held.contains(got)) << "step " << step;
        } else {
          ASSERT_EQ(got, queue.front()) << "step " << step;
          queue.pop_front();
        }
        inUse.push_back(got);
        held.insert(got);
      }
    } else if (what < 9) {  // returns, from anywhere in the in-use list
      for (std::uint32_t k = next(60) + 1; k > 0 && !inUse.empty(); --k) {
        const std::size_t i = next(static_cast<std::uint32_t>(inUse.size()));
        Probe* back = inUse[i];
        // Fills the gap with the last entry instead of shifting the rest, which is fine because
        // the list has no order to keep.
        inUse[i] = inUse.back();
        inUse.pop_back();
        held.erase(back);
        back->Decommission();
        queue.push_back(back);
      }
    } else if (queue.size() > 4) {  // a trim keeps the earliest ones
      // With 7 available, keep is 3 and the four most recently returned go. The guard of more than
      // 4 means that keep is at least 2, so this history never trims to nothing. Shrinking the
      // queue drops entries from its back, which are the latest returns.
      const int keep = static_cast<int>(queue.size() / 2);
      PoolOf(probe).TrimTo(keep);
      queue.resize(static_cast<std::size_t>(keep));
    }
    ASSERT_EQ(PoolOf(probe).AvailableElementsCount(), static_cast<int>(queue.size())) << "step " << step;
  }
}

// Sustaining brings the available count to the target by building or trimming, and ignores
// elements in use. With 3 available and a target of 5, two are built; with 8, three are destroyed.
// A target of 0 changes nothing: 4 available stay 4.
TEST_F(GenericPoolerTest, SustainCreatesOrTrimsAvailableElements) {
  struct Case {
    int availableBefore;
    int target;
    int availableAfter;
    int builtBySustain;
    int destroyed;
  };
  const Case cases[] = {{3, 5, 5, 2, 0}, {8, 5, 5, 0, 3}, {5, 5, 5, 0, 0}, {4, 0, 4, 0, 0}, {0, 3, 3, 3, 0}};
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "available " << c.availableBefore << ", target " << c.target);
    // A new template for each row gives it a pool of its own, so counts do not carry over from the
    // row before.
    const Platform::Template* t = MakeTemplate("sustain-" + std::to_string(index++));
    // Taking this first also creates the pool, which the row with 0 available relies on because
    // its set-up call is skipped.
    Probe* held = PoolingExt::Pool<Probe>(t);  // an in-use element is never trimmed
    if (c.availableBefore > 0) PoolingExt::SustainPool(t, c.availableBefore, kPark);
    Pooling::GenericPool& pool = PoolOf(t);
    // Weak references turn empty once their object is destroyed, so they can tell afterwards which
    // elements survived. They are gathered from the earliest available to the latest, which gives
    // the index its meaning in the check below.
    std::vector<Platform::Weak<Probe>> before;
    pool.AvailableElements.ForEach(
        [&](Pooling::IGenericPoolElement* e) { before.emplace_back(dynamic_cast<Probe*>(e)); });
    ASSERT_EQ(static_cast<int>(before.size()), c.availableBefore);

    const int builtBefore = Probe::built;
    PoolingExt::SustainPool(t, c.target, kPark);
    EXPECT_EQ(pool.AvailableElementsCount(), c.availableAfter);
    EXPECT_EQ(pool.InUseElementsCount(), 1);
    EXPECT_EQ(Probe::built - builtBefore, c.builtBySustain);

    Frames(1);  // trimmed objects go at the end of the frame
    int destroyed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
      bool gone = !before[i];
      // For 8 available and a target of 5, indexes 5, 6 and 7 must be gone. The extra condition on
      // the target covers the row with target 0, where each index is at or above the target but
      // nothing may go.
      destroyed += gone ? 1 : 0;
      // Trimming keeps the earliest available ones.
      EXPECT_EQ(gone, static_cast<int>(i) >= c.target && c.target > 0 && c.availableBefore > c.target);
    }
    EXPECT_EQ(destroyed, c.destroyed);
    EXPECT_TRUE(held->IsCommissioned());
  }
}

// The same template is sustained in both poolers, with different counts and parking positions, so
// an element that ended up in the wrong pooler would break one of the rows.
TEST_F(GenericPoolerTest, PreCreatedElementsWaitInactiveAtTheParkingPosition) {
  PoolingExt::SustainPool(probe, 2, kPark);
  PoolingExt::SustainAutoPool(probe, 3, {0.f, -50.f, 0.f});

  struct Case {
    Pooling::GenericPooler* pooler;
    int count;
    bool isAuto;
    Vector3 park;
  };
  for (const Case& c : {Case{generic, 2, false, kPark}, Case{autoPooler, 3, true, {0.f, -50.f, 0.f}}}) {
    SCOPED_TRACE(c.isAuto ? "auto" : "generic");
    Pooling::GenericPool& pool = PoolOf(probe, c.pooler);
    EXPECT_EQ(pool.AvailableElementsCount(), c.count);
    EXPECT_EQ(pool.InUseElementsCount(), 0);
    EXPECT_EQ(pool.Parent->parent(), &c.pooler->transform());
    pool.AvailableElements.ForEach([&](Pooling::IGenericPoolElement* e) {
      EXPECT_FALSE(e->gameObject().activeSelf());
      EXPECT_FALSE(e->IsCommissioned());
      EXPECT_EQ(e->UsesAutoPool(), c.isAuto);
      EXPECT_EQ(e->PoolRef(), pool.Identity());
      EXPECT_EQ(e->transform().parent(), pool.Parent);
      EXPECT_TRUE(Platform::VectorEquals(e->transform().position(), c.park));
    });
  }
  // One template has two pools here, and their identities must differ for a pool reference to tell
  // them apart.
  EXPECT_NE(PoolOf(probe, generic).Identity(), PoolOf(probe, autoPooler).Identity());

  // Handed out from the auto pooler, an element goes back there.
  Probe* p = PoolingExt::AutoPool<Probe>(probe, Vector3(1.f, 0.f, 1.f));
  EXPECT_EQ(PoolOf(probe, autoPooler).InUseElementsCount(), 1);
  p->Decommission();
  EXPECT_EQ(PoolOf(probe, autoPooler).AvailableElementsCount(), 3);
  EXPECT_EQ(PoolOf(probe, generic).AvailableElementsCount(), 2);
  // 2 + 3 from the sustain calls; the auto request reused a waiting element instead of building a
  // sixth.
  EXPECT_EQ(Probe::built, 5);
}

// An element built on demand must be marked for the auto pooler just like a pre-created one. If
// the mark were missing, the return would go to the generic side, where no pool for this template
// may appear.
TEST_F(GenericPoolerTest, FreshAutoPooledElementReturnsToTheAutoPooler) {
  Probe* p = PoolingExt::AutoPool<Probe>(probe);
  EXPECT_TRUE(p->UsesAutoPool());
  p->Decommission();
  EXPECT_EQ(PoolOf(probe, autoPooler).AvailableElementsCount(), 1);
  EXPECT_EQ(generic->FindPool(probe), nullptr);
}

TEST_F(GenericPoolerTest, ElementDestroyedWhileInUseIsForgotten) {
  Probe* doomed = Take();
  doomed->gameObject().SetName("doomed");
  Probe* kept = Take();
  kept->gameObject().SetName("kept");
  // Destruction takes effect during the frame that follows, so the counts are read only after it.
  Platform::Scene::Destroy(&doomed->gameObject());
  Frames(1);
  Pooling::GenericPool& pool = PoolOf(probe);
  EXPECT_EQ(pool.InUseElementsCount(), 1);
  // The object is gone by now, so the pointer serves only as an address to look up and must not be
  // dereferenced.
  EXPECT_FALSE(pool.InUseElements.Contains(doomed));

  PoolingExt::ForceDecommissionAll();
  // The log records names, which is why both elements were given one. An entry for the destroyed
  // element would mean that the pool still held on to it.
  EXPECT_EQ(Probe::decommissionLog, std::vector<std::string>{"kept"});
  EXPECT_EQ(pool.AvailableElementsCount(), 1);
  EXPECT_EQ(pool.InUseElementsCount(), 0);
}

TEST_F(GenericPoolerTest, ForceDecommissionForgetsWhatDoesNotComeBackAndLeavesTheAutoPooler) {
  Probe* back = Take();
  back->gameObject().SetName("back");
  Probe* stray = Take();
  stray->gameObject().SetName("stray");
  // The stray logs its decommission and switches itself off but never calls ReturnToPool.
  stray->returnsItself = false;
  Probe* automatic = PoolingExt::AutoPool<Probe>(probe);

  PoolingExt::ForceDecommissionAll();
  // Both were asked to decommission, in the order of their hand-out, whether or not they came
  // back.
  EXPECT_EQ(Probe::decommissionLog, (std::vector<std::string>{"back", "stray"}));
  Pooling::GenericPool& pool = PoolOf(probe);
  // The pool drops the stray from its in-use set without making it available, so it is tracked
  // nowhere. The auto pooler is outside the reach of this call.
  EXPECT_EQ(pool.InUseElementsCount(), 0);
  EXPECT_EQ(pool.AvailableElementsCount(), 1);
  EXPECT_FALSE(pool.AvailableElements.Contains(stray));
  EXPECT_TRUE(automatic->IsCommissioned());
  EXPECT_EQ(PoolOf(probe, autoPooler).InUseElementsCount(), 1);
}

TEST_F(GenericPoolerTest, RemovalIsIgnoredForUnknownPoolsAndAfterThePoolerIsGone) {
  // Under the pool's container it would be destroyed along with the pooler below, and the last
  // part of the test could not happen.
  Probe* p = PoolingExt::Pool<Probe>(probe, nullptr, false);  // lives at the scene root
  // No pool has this identity, so both calls that follow must leave the element counted as in use
  // in its real pool.
  p->SetPoolRef(987654);
  PoolingExt::RemoveFromPool(p);
  PoolingExt::ReturnToPool(p);
  Pooling::GenericPool& pool = PoolOf(probe);
  EXPECT_EQ(pool.InUseElementsCount(), 1);
  EXPECT_EQ(pool.AvailableElementsCount(), 0);

  // Tearing down: the pooler goes first, the element's removal finds no pooler.
  Platform::Scene::Destroy(&generic->gameObject());
  Frames(1);
  EXPECT_EQ(PoolingExt::GenericPooler(), nullptr);
  Platform::Weak<Probe> weak(p);
  Platform::Scene::Destroy(&p->gameObject());
  Frames(1);
  EXPECT_FALSE(weak);
}

TEST_F(GenericPoolerTest, TemplateWithoutElementIsReportedNotTracked) {
  const Platform::Template* bare = &Platform::TemplateLibrary::Register("bare", [](Platform::GameObject&) {});
  // The errors are expected, so they are kept off the console; the capture still counts them.
  Platform::Log::SetConsoleEnabled(false);
  Platform::LogCapture log;
  EXPECT_EQ(PoolingExt::Pool<Probe>(bare), nullptr);
  EXPECT_EQ(generic->GetTotalObjectCount(bare), 0);
  PoolingExt::SustainPool(bare, 2, kPark);
  EXPECT_EQ(generic->GetTotalObjectCount(bare), 0);
  Platform::Log::SetConsoleEnabled(true);
  // Two errors in all for the two calls, although the second one asked for two elements.
  EXPECT_EQ(log.Count(Platform::LogLevel::Error, "bare"), 2);
  EXPECT_THROW(PoolingExt::Pool<Probe>(nullptr), std::invalid_argument);
}

TEST_F(GenericPoolerTest, UsingTheExtensionsBeforeTheirPoolerRegisteredThrowsNamingIt) {
  PoolingExt::Reset();
  // Runs a call and returns the text of the logic_error it throws, so each misuse below takes one
  // line. Errors of other kinds are not caught here and fail the test.
  auto message = [](const std::function<void()>& call) {
    try {
      call();
    } catch (const std::logic_error& e) {
      return std::string(e.what());
    }
    return std::string("no throw");
  };
  // Hides the fixture's pooler of the same name within this test.
  const std::string generic = "PoolingExt:: used before a generic pooler registered";
  const std::string automatic = "PoolingExt:: used before an auto pooler registered";
  const std::string preWarmer = "PoolingExt:: used before a pre-warmer registered";
  EXPECT_EQ(message([&] { PoolingExt::Pool<Probe>(probe); }), generic);
  EXPECT_EQ(message([&] { PoolingExt::Pool<Probe>(probe, Vector3(1.f)); }), generic);
  EXPECT_EQ(message([&] { PoolingExt::SustainPool(probe, 2, kPark); }), generic);
  EXPECT_EQ(message([&] { PoolingExt::AutoPool<Probe>(probe); }), automatic);
  EXPECT_EQ(message([&] { PoolingExt::SustainAutoPool(probe, 2, kPark); }), automatic);
  EXPECT_EQ(message([&] { PoolingExt::AddEntryGeneric(probe, 2); }), preWarmer);
  EXPECT_EQ(message([&] { PoolingExt::AddEntryAuto(probe, 2); }), preWarmer);
  // The missing pooler is noticed before anything is built.
  EXPECT_EQ(Probe::built, 0);
}

TEST_F(GenericPoolerTest, HandingOutAndReturningAllocatesNothing) {
  std::vector<Probe*> held(8);
  auto cycle = [&] {
    for (auto& p : held) p = PoolingExt::Pool<Probe>(probe, Vector3(1.f, 2.f, 3.f));
    for (auto* p : held) p->Decommission();
  };
  // 250 cycles of 8 returns add 2000 log entries, so this capacity keeps the log from growing
  // while allocations are counted.
  Probe::decommissionLog.reserve(4096);  // the probe's own record is not under test
  for (int i = 0; i < 50; ++i) cycle();  // warm: set capacities and hole compaction
  Frames(2);
  std::size_t allocations = 0;
  {
    TestSupport::AllocationCounter counter;
    for (int i = 0; i < 200; ++i) cycle();
    // Read inside the scope and checked after it, so that nothing the check allocates is counted.
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(Probe::built, 8);
  EXPECT_EQ(PoolOf(probe).AvailableElementsCount(), 8);
}

// Round 5, for example, reuses 4 elements, builds a fifth and then returns all 5. Room for the
// returns must therefore be made while the pool grows, not when an element comes back.
TEST_F(GenericPoolerTest, PoolGrowingOnDemandTakesElementsBackWithoutAllocating) {
  // No pre-warm: every round needs one element more than the pool has, so it
  // grows while handing out; taking the elements back must never allocate.
  Probe::decommissionLog.reserve(4096);
  std::vector<Probe*> held;
  // The 64 rounds return 64 * 65 / 2 = 2080 elements in total, within the log capacity reserved
  // above.
  held.reserve(64);
  for (std::size_t round = 1; round <= 64; ++round) {
    held.clear();
    for (std::size_t i = 0; i < round; ++i) held.push_back(PoolingExt::Pool<Probe>(probe, Vector3(1.f, 2.f, 3.f)));
    std::size_t allocations = 0;
    {
      TestSupport::AllocationCounter counter;
      for (Probe* p : held) p->Decommission();
      allocations = counter.count();
    }
    ASSERT_EQ(allocations, 0u) << "round " << round;
  }
  EXPECT_EQ(Probe::built, 64);
  EXPECT_EQ(PoolOf(probe).AvailableElementsCount(), 64);
}

}  // namespace
}  // namespace PoolingTests
