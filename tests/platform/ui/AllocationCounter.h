#pragma once

namespace TestSupport {
// Allocations through operator new so far in this program.
long AllocationCount();
}  // namespace TestSupport
