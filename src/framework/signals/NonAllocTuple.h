#pragma once

namespace SignalsFramework {

// Payload record of a two-value signal, passed by value.
template <class T, class T1>
struct NonAllocTuple {
  T X1;
  T1 X2;
};

}  // namespace SignalsFramework
