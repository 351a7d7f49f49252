/*
 * Reads a component's name and active state through the object that owns it.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"

namespace Platform {

Component::~Component() = default;

const std::string& Component::name() const { return _gameObject->name(); }

bool Component::isActiveAndEnabled() const {
  // The pointer test comes first, so an unattached component reports false.
  return _gameObject && !IsDestroyed() && _gameObject->activeInHierarchy() && enabled();
}

}  // namespace Platform
