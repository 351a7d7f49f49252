#pragma once
#include <cstdint>
#include <memory>

namespace Platform {

class GameObject;

// What a subject keeps of its subscribers; the subscription handle only needs
// to be able to remove its own entry, whatever the payload type.
class SubjectCore {
 public:
  virtual ~SubjectCore() = default;
  virtual void Unsubscribe(std::uint64_t id) = 0;
};

// Handle of one subscription. Dropping it does not unsubscribe (as with the
// usual reactive libraries); Dispose does, at most once.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<SubjectCore> subject, std::uint64_t id) : _subject(std::move(subject)), _id(id) {}
  Subscription(Subscription&&) noexcept = default;
  Subscription& operator=(Subscription&&) noexcept = default;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  void Dispose();
  bool IsDisposed() const { return _subject.expired(); }

  // Ties the subscription to the object: it is disposed when the object is destroyed.
  void AddTo(GameObject& owner);

 private:
  std::weak_ptr<SubjectCore> _subject;
  std::uint64_t _id = 0;
};

}  // namespace Platform
