#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/StableSort.h"

namespace {

// Sorted by the key, ties in the order they came: the same on every standard library.
TEST(StableSortTest, SortsByTheKeyAndKeepsTiesInTheirOrder) {
  using Item = std::pair<int, char>;
  struct Case {
    std::vector<Item> in, out;
  };
  const Case cases[] = {
      {{}, {}},
      {{{1, 'a'}}, {{1, 'a'}}},
      {{{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}, {0, 'e'}, {2, 'f'}},
       {{0, 'e'}, {1, 'b'}, {1, 'd'}, {2, 'a'}, {2, 'c'}, {2, 'f'}}},
      {{{5, 'a'}, {5, 'b'}, {5, 'c'}}, {{5, 'a'}, {5, 'b'}, {5, 'c'}}},
      {{{3, 'a'}, {2, 'b'}, {1, 'c'}}, {{1, 'c'}, {2, 'b'}, {3, 'a'}}},
  };
  for (const Case& c : cases) {
    std::vector<Item> v = c.in;
    Platform::StableSort(v.begin(), v.end(), [](const Item& a, const Item& b) { return a.first < b.first; });
    EXPECT_EQ(v, c.out);
  }
}

}  // namespace
