/*
 * Holds subscriptions and disposes them in the order added, on request or when the bag is
 * destroyed; once disposed, it can be filled again.
 */
#pragma once
#include <vector>

#include "platform/reactive/Subscription.h"

namespace Platform {

// A bag of subscriptions disposed together.
class CompositeDisposable {
 public:
  CompositeDisposable() = default;
  CompositeDisposable(CompositeDisposable&&) noexcept = default;
  CompositeDisposable& operator=(CompositeDisposable&&) noexcept = default;
  ~CompositeDisposable() { Dispose(); }

  void Add(Subscription s) { _items.push_back(std::move(s)); }
  void Dispose() {
    for (auto& s : _items) s.Dispose();
    // Emptied so that a later Dispose, the destructor's included, finds nothing.
    _items.clear();
  }
  std::size_t Count() const { return _items.size(); }

 private:
  std::vector<Subscription> _items;
};

}  // namespace Platform
