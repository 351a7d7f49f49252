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

// A clear forgets every member and every removed one, whether the set is a
// few members in a large reserved table (only their slots are blanked) or
// crowded (the whole table is).
TEST(OrderedPtrSetTest, AClearForgetsMembersAndRemovalsInAnyTable) {
  struct Case {
    const char* name;
    std::size_t reserve, members;
  };
  const Case cases[] = {{"few in a large table", 2048, 6}, {"crowded", 0, 100}, {"crowded after a reserve", 64, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> v(c.members);
    OrderedPtrSet<int> set;
    set.Reserve(c.reserve);
    for (int round = 0; round < 3; ++round) {
      for (int& x : v) EXPECT_TRUE(set.Insert(&x));
      for (std::size_t i = 0; i < v.size(); i += 2) set.Remove(&v[i]);  // tombstones
      EXPECT_TRUE(set.Insert(&v[0]));                                   // one comes back at the end
      set.Clear();
      EXPECT_TRUE(set.empty());
      for (int& x : v) EXPECT_FALSE(set.Contains(&x));
    }
    EXPECT_TRUE(set.Insert(&v[1]));
    EXPECT_TRUE(set.Insert(&v[0]));
    EXPECT_EQ(Members(set), (std::vector<int*>{&v[1], &v[0]}));
  }
}

// Compaction moves the members behind a hole forward; each can still be
// found and removed where it now stands.
TEST(OrderedPtrSetTest, MembersMovedByCompactionAreRemovedWhereTheyNowStand) {
  std::array<int, 8> v{};
  OrderedPtrSet<int> set;
  for (int& x : v) set.Insert(&x);
  for (int i = 0; i < 3; ++i) set.Remove(&v[static_cast<std::size_t>(i)]);
  EXPECT_EQ(set.holes(), 3u);
  set.Compact();
  EXPECT_EQ(set.holes(), 0u);
  EXPECT_TRUE(set.Remove(&v[5]));
  EXPECT_TRUE(set.Insert(&v[0]));
  EXPECT_EQ(Members(set), (std::vector<int*>{&v[3], &v[4], &v[6], &v[7], &v[0]}));
  set.Compact();
  EXPECT_TRUE(set.Remove(&v[7]));
  EXPECT_EQ(set.items(), (std::vector<int*>{&v[3], &v[4], &v[6], nullptr, &v[0]}));
  EXPECT_FALSE(set.Contains(&v[5]));
  EXPECT_FALSE(set.Contains(&v[7]));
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
