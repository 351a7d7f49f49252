#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/core/OrderedPtrSet.h"
#include "support/AllocationCounter.h"

using Platform::OrderedPtrSet;

namespace {

std::vector<int*> Members(const OrderedPtrSet<int>& set) {
  std::vector<int*> out;
  set.ForEach([&](int* p) { out.push_back(p); });
  return out;
}

TEST(OrderedPtrSetTest, KeepsInsertionOrderThroughRemovalsAndCompaction) {
  std::array<int, 6> v{};
  OrderedPtrSet<int> set;
  for (int& x : v) EXPECT_TRUE(set.Insert(&x));
  EXPECT_FALSE(set.Insert(&v[2]));  // already a member
  EXPECT_FALSE(set.Insert(nullptr));
  EXPECT_TRUE(set.Remove(&v[1]));
  EXPECT_TRUE(set.Remove(&v[4]));
  EXPECT_FALSE(set.Remove(&v[4]));
  EXPECT_TRUE(set.Insert(&v[1]));  // comes back at the end

  const std::vector<int*> expected{&v[0], &v[2], &v[3], &v[5], &v[1]};
  EXPECT_EQ(Members(set), expected);
  EXPECT_EQ(set.items().size(), 7u);  // two holes until compacted
  set.Compact();
  EXPECT_EQ(set.items(), expected);
  EXPECT_EQ(set.size(), 5u);
  for (int* p : expected) EXPECT_TRUE(set.Contains(p));
  EXPECT_FALSE(set.Contains(&v[4]));
}

TEST(OrderedPtrSetTest, FindsEveryMemberAfterGrowingPastItsTable) {
  std::vector<int> v(1000);
  OrderedPtrSet<int> set;
  for (int& x : v) set.Insert(&x);
  for (std::size_t i = 0; i < v.size(); i += 2) set.Remove(&v[i]);
  EXPECT_EQ(set.size(), 500u);
  for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(set.Contains(&v[i]), i % 2 == 1) << i;
  set.Clear();
  EXPECT_TRUE(set.empty());
  EXPECT_FALSE(set.Contains(&v[1]));
}

TEST(OrderedPtrSetTest, GrowingPastItsRoomAllocates) {
  // The other side of the case below, and proof that the counter counts.
  std::vector<int> v(100);
  OrderedPtrSet<int> set;
  std::size_t allocations = 0;
  {
    TestSupport::AllocationCounter counter;
    for (int& x : v) set.Insert(&x);
    allocations = counter.count();
  }
  EXPECT_GT(allocations, 0u);
}

TEST(OrderedPtrSetTest, ReservedSetChurnsWithoutAllocating) {
  // Compaction rehashes the table at its size: that must reuse the spare
  // table rather than allocate once the set has its room.
  std::vector<int> v(48);
  OrderedPtrSet<int> set;
  set.Reserve(2 * v.size() + 16);
  std::size_t allocations = 0;
  {
    TestSupport::AllocationCounter counter;
    for (int round = 0; round < 300; ++round) {
      for (int& x : v) set.Insert(&x);
      for (std::size_t i = 0; i < v.size(); i += 3) set.Remove(&v[i]);
      set.Compact();
      for (int& x : v) set.Remove(&x);
    }
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_TRUE(set.empty());
}

}  // namespace
