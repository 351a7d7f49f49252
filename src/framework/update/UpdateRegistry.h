#pragma once
#include <exception>
#include <string>

#include "platform/core/OrderedPtrSet.h"

namespace UpdateSys {

// The three sets of one kind of update: the active set and the buffers that
// Start and Stop write, so registration is safe at any moment.
template <class T>
struct UpdateRegistry {
  Platform::OrderedPtrSet<T> active;
  Platform::OrderedPtrSet<T> insertBuffer;
  Platform::OrderedPtrSet<T> removeBuffer;

  void Start(T* p) {
    insertBuffer.Insert(p);
    removeBuffer.Remove(p);
  }
  void Stop(T* p) {
    removeBuffer.Insert(p);
    insertBuffer.Remove(p);
  }
  void Flush() {
    removeBuffer.ForEach([&](T* p) { active.Remove(p); });
    removeBuffer.Clear();
    insertBuffer.ForEach([&](T* p) { active.Insert(p); });
    insertBuffer.Clear();
    // Passes skip holes; closing them every frame would move every member
    // behind the first one.
    if (active.holes() * 4 > active.items().size()) active.Compact();
  }
  void Reserve(std::size_t count) {
    active.Reserve(count);
    insertBuffer.Reserve(count);
    removeBuffer.Reserve(count);
  }
  void Clear() {
    active.Clear();
    insertBuffer.Clear();
    removeBuffer.Clear();
  }
};

// Log text of an exception escaping an update call.
std::string DescribeUpdateFailure(const char* prefix, std::exception_ptr error);

}  // namespace UpdateSys
