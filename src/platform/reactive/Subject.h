#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "platform/reactive/Subscription.h"

namespace Platform {

// Multicast synchronous source. OnNext calls every subscriber in subscription
// order. Subscribing or disposing during a delivery does not disturb it: a
// delivery reaches exactly the subscribers that were there when it began.
// Delivering allocates nothing.
template <class T>
class Subject {
 public:
  using Handler = std::function<void(const T&)>;

  Subject() : _core(std::make_shared<Core>()) {}
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  Subscription Subscribe(Handler handler) {
    auto& core = *_core;
    std::uint64_t id = ++core.nextId;
    core.slots.push_back(Slot{id, std::move(handler), false, 0});
    return Subscription(std::weak_ptr<SubjectCore>(_core), id);
  }

  void OnNext(const T& value) { _core->Deliver(value); }

  std::size_t SubscriberCount() const {
    std::size_t n = 0;
    for (auto& s : _core->slots) n += s.removed ? 0 : 1;
    return n;
  }

  // Drops every subscriber (test fixtures only).
  void ClearSubscribers() {
    for (auto& s : _core->slots) s.removed = true;
    _core->Compact();
  }

 private:
  struct Slot {
    std::uint64_t id;
    Handler handler;
    bool removed;
    std::uint64_t removedAfterFire;  // deliveries started up to this serial still reach it
  };

  struct Core final : SubjectCore {
    std::deque<Slot> slots;  // stable references: a handler may subscribe while it runs
    std::uint64_t nextId = 0;
    std::uint64_t firesStarted = 0;
    int depth = 0;

    void Unsubscribe(std::uint64_t id) override {
      for (auto& s : slots) {
        if (s.id == id && !s.removed) {
          s.removed = true;
          s.removedAfterFire = firesStarted;
          break;
        }
      }
      if (depth == 0) Compact();
    }

    void Compact() {
      if (depth != 0) return;
      std::size_t w = 0;
      for (std::size_t r = 0; r < slots.size(); ++r) {
        if (slots[r].removed) continue;
        if (w != r) slots[w] = std::move(slots[r]);
        ++w;
      }
      slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(w), slots.end());
    }

    void Deliver(const T& value) {
      std::uint64_t serial = ++firesStarted;
      std::size_t count = slots.size();
      struct DepthGuard {
        Core& c;
        explicit DepthGuard(Core& core) : c(core) { ++c.depth; }
        ~DepthGuard() {
          if (--c.depth == 0) c.Compact();
        }
      } guard(*this);
      for (std::size_t i = 0; i < count; ++i) {
        Slot& s = slots[i];
        if (s.removed && serial > s.removedAfterFire) continue;
        if (s.handler) s.handler(value);
      }
    }
  };

  std::shared_ptr<Core> _core;
};

}  // namespace Platform
