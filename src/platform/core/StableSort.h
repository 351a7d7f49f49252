#pragma once
// A stable sort that allocates nothing (insertion sort), for the short lists
// the simulation sorts several times a second. Equal elements keep their
// order, so every standard library gives the same result: std::sort leaves
// ties in an order of its own, and libc++'s (the browser's) is not
// libstdc++'s. std::stable_sort would do, but it takes a buffer from the heap.
#include <iterator>
#include <utility>

namespace Platform {

template <class It, class Less>
void StableSort(It first, It last, Less less) {
  if (first == last) return;
  for (It i = std::next(first); i != last; ++i) {
    auto moving = std::move(*i);
    It hole = i;
    while (hole != first) {
      It before = std::prev(hole);
      if (!less(moving, *before)) break;
      *hole = std::move(*before);
      hole = before;
    }
    *hole = std::move(moving);
  }
}

}  // namespace Platform
