/*
 * Turns a pointer payload into text: a scene object's quoted name, or a fixed word.
 */
#include "framework/signals/PayloadSummary.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace SignalsFramework {

std::string DescribeObject(const void* address, const Platform::Object* object) {
  // Tests the address, because object is also null for pointees that are not Platform objects.
  if (!address) return "null";
  if (auto* c = dynamic_cast<const Platform::Component*>(object)) return '"' + c->gameObject().name() + '"';
  if (auto* go = dynamic_cast<const Platform::GameObject*>(object)) return '"' + go->name() + '"';
  return "object";
}

}  // namespace SignalsFramework
