#pragma once
#include <cstddef>

namespace TestSupport {

// Counts heap allocations made through operator new while a scope is open.
// Every test program links the counting operator new of this library.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  std::size_t count() const;

 private:
  std::size_t _start;
};

}  // namespace TestSupport
