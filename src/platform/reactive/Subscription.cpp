/*
 * Removes a subscriber through a weak link, so a handle may outlive its subject and Dispose then
 * does nothing.
 */
#include "platform/reactive/Subscription.h"

#include "platform/core/GameObject.h"

namespace Platform {

void Subscription::Dispose() {
  if (auto subject = _subject.lock()) subject->Unsubscribe(_id);
  _subject.reset();
}

void Subscription::AddTo(GameObject& owner) { owner.TieSubscription(std::move(*this)); }

}  // namespace Platform
