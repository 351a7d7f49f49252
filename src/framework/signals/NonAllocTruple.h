#pragma once

namespace SignalsFramework {

// Payload record of a three-value signal, passed by value.
template <class T, class T1, class T2>
struct NonAllocTruple {
  T X1;
  T1 X2;
  T2 X3;
};

}  // namespace SignalsFramework
