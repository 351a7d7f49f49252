/*
 * Takes food items from a pool and follows them as they grow in, are eaten or collapse, and go
 * back. The fixture records what the hub announces, and the tests hold that against the item's
 * active state, its copies and the number of items waiting in the pool. Eating takes an item out
 * of play within the call, while a collapse needs frames to run first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "closed_space/FakeObject.h"
#include "closed_space/RealObject.h"
#include "content/FoodTemplates.h"
#include "contracts/IPursuer.h"
#include "food/Food.h"
#include "framework/pooling/GenericPool.h"
#include "framework/pooling/GenericPooler.h"
#include "framework/pooling/PoolingExt.h"
#include "framework/signals/Hub.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/Transform.h"
#include "presentation/ScaleAdjuster.h"
#include "support/EngineFixture.h"

namespace {

using Foods::Food;

// Stands in for a bot. Transform() dereferences the pointer below, so a test has to set it before
// the stub is used as a pursuer.
class StubPursuer : public Data::Contracts::IPursuer {
 public:
  Platform::Vector3 Position() const override { return Platform::Vector3(0.f); }
  Platform::Transform& Transform() const override { return *transform; }
  bool HasTimeoutFor(const Data::Contracts::ITargetable*) const override { return false; }
  void SetTarget(Data::Contracts::ITargetable*) override {}
  Platform::Transform* transform = nullptr;
};

class FoodTest : public TestSupport::EngineFixture {
 protected:
  FoodTest() {
    Make("Pools").AddComponent<Pooling::GenericPooler>();
    Content::RegisterFoodTemplates();
    // The lookup comes after the registration, which is what makes the template available by name.
    cube = Platform::TemplateLibrary::Find(Content::FoodNames::Cube);
    subs.push_back(Data::Hub::FoodRemoved.Subscribe([this](Data::Contracts::IFood* f) { removed.push_back(f); }));
    subs.push_back(Data::Hub::TargetRemoved.Subscribe([this](Data::Contracts::ITargetable*) { ++targetsRemoved; }));
  }
  Food* Take() { return Pooling::PoolingExt::Pool<Food>(cube, Platform::Vector3(3.f, 0.f, 4.f)); }
  float Scale(const Food& f) const { return f.Transform().localScale().x; }

  const Platform::Template* cube = nullptr;
  std::vector<Data::Contracts::IFood*> removed;
  int targetsRemoved = 0;
  // Declared last and so destroyed first, before the fields that the handlers write to.
  std::vector<Platform::Subscription> subs;
};

TEST_F(FoodTest, ItGrowsInOverHalfASecondWithItsCopies) {
  Food* f = Take();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->CanBeConsumed());
  EXPECT_EQ(Scale(*f), 0.f);
  ASSERT_NE(f->_realObject, nullptr);
  EXPECT_EQ(f->_realObject->Fakes().size(), 3u);
  Seconds(0.25f);
  // Halfway through the half second the scale should be near 0.5; the wide bounds leave room for
  // easing. The next wait brings the total to 0.55 s, past the end.
  EXPECT_GT(Scale(*f), 0.3f);
  EXPECT_LT(Scale(*f), 0.7f);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(Scale(*f), 1.f);
}

// Leaving play: out of the scene and without copies first, then the two
// announcements in order, and back in the pool only after them.
TEST_F(FoodTest, LeavingPlayFiresFoodRemovedThenTargetRemovedOnceItIsOutOfTheScene) {
  Food* f = Take();
  auto* pool = Pooling::PoolingExt::GenericPooler()->FindPool(cube);
  std::vector<std::string> fired;
  // Adds a suffix for each thing that should already be over or not yet have happened. The bare
  // names expected below therefore mean inactive, without copies and not yet pooled at each
  // announcement.
  auto note = [&](const std::string& what) {
    fired.push_back(what + (f->gameObject().activeSelf() ? " active" : "") +
                    (f->_realObject->Fakes().empty() ? "" : " with copies") +
                    (pool->AvailableElementsCount() > 0 ? " pooled" : ""));
  };
  auto& probe = Make("Order");
  Data::Hub::FoodRemoved.Subscribe([&](Data::Contracts::IFood* food) { note(food == f ? "food" : "other"); })
      .AddTo(probe);
  Data::Hub::TargetRemoved.Subscribe([&](Data::Contracts::ITargetable* t) { note(t == f ? "target" : "other"); })
      .AddTo(probe);
  f->Consume();
  EXPECT_EQ(fired, (std::vector<std::string>{"food", "target"}));
  EXPECT_EQ(pool->AvailableElementsCount(), 1);
}

TEST_F(FoodTest, ConsumingTwiceRemovesItOnce) {
  Food* f = Take();
  auto* pool = Pooling::PoolingExt::GenericPooler()->FindPool(cube);
  f->Consume();
  f->Consume();
  EXPECT_EQ(removed, (std::vector<Data::Contracts::IFood*>{f}));
  EXPECT_EQ(targetsRemoved, 1);
  EXPECT_FALSE(f->CanBeConsumed());
  EXPECT_FALSE(f->gameObject().activeSelf());
  EXPECT_TRUE(f->_realObject->Fakes().empty());
  // A second return would leave the same item in the pool twice, to be handed to two takers.
  EXPECT_EQ(pool->AvailableElementsCount(), 1);
  // Handed out again it is fresh.
  Food* again = Take();
  EXPECT_EQ(again, f);
  EXPECT_TRUE(again->CanBeConsumed());
}

TEST_F(FoodTest, ACollapsingItemCannotBeEatenAndLeavesOnlyWhenShrunk) {
  Food* f = Take();
  // Lets the growth finish, so that the collapse starts from full scale.
  Seconds(0.6f);
  f->Collapse();
  EXPECT_FALSE(f->CanBeConsumed());
  // While it shrinks the item is still in play and active, though it can no longer be eaten.
  EXPECT_TRUE(f->IsCommissioned());
  EXPECT_TRUE(f->gameObject().activeSelf());
  f->Consume();  // too late: it is already going
  EXPECT_TRUE(removed.empty());
  Seconds(0.3f);
  EXPECT_TRUE(removed.empty());
  EXPECT_LT(Scale(*f), 0.6f);
  Seconds(0.3f);
  // 0.6 s after the collapse began it has gone, and it is announced once, just as an eaten item
  // is.
  EXPECT_EQ(removed.size(), 1u);
  EXPECT_FALSE(f->IsCommissioned());
}

TEST_F(FoodTest, APursuerCountsOnceAndTheSetEmptiesWhenTheItemLeaves) {
  Food* f = Take();
  StubPursuer a, b;
  a.transform = b.transform = &f->Transform();
  f->AddDasherPursuer(&a);
  f->AddDasherPursuer(&a);
  EXPECT_EQ(f->CurrentDasherPursuers(), 1);
  EXPECT_EQ(f->MaxDasherPursuers(), 1);  // a second bot sees it fully pursued
  // This pursuer was never added, so removing it must leave the count alone.
  f->RemoveDasherPursuer(&b);
  EXPECT_EQ(f->CurrentDasherPursuers(), 1);
  f->AddDasherPursuer(&b);
  // The maximum is not enforced on adding: the count goes to 2 though the limit reads 1, so
  // callers have to compare the two themselves.
  EXPECT_EQ(f->CurrentDasherPursuers(), 2);
  f->Consume();
  // The pursuers are locals of this test, and the item must not keep pointers to them once it is
  // back in the pool.
  EXPECT_EQ(f->CurrentDasherPursuers(), 0);
}

TEST_F(FoodTest, ItAnswersTheTargetContractsAsItself) {
  Food* f = Take();
  EXPECT_EQ(f->GetRealTarget(), f);
  // Even for a point far away the answer is the item's own transform, not that of one of its
  // copies.
  EXPECT_EQ(&f->GetNearestAvatarFor({100.f, 0.f, 100.f}), &f->Transform());
  EXPECT_FALSE(f->IsDasher());
  EXPECT_EQ(f->TargetPriority(), 0);
  EXPECT_EQ(f->ScoreValue(), f->Mass());
  EXPECT_TRUE(Platform::VectorEquals(f->Position(), {3.f, 0.f, 4.f}));
  const Platform::Template* gem = Platform::TemplateLibrary::Find(Content::FoodNames::Gem);
  const Platform::Template* walker = Platform::TemplateLibrary::Find(Content::FoodNames::Walker);
  // Mass comes with the template: 2 for this one and 3 for the next.
  EXPECT_EQ(Pooling::PoolingExt::Pool<Food>(gem)->Mass(), 2);
  EXPECT_EQ(Pooling::PoolingExt::Pool<Food>(walker)->Mass(), 3);
}

}  // namespace
