/*
 * Builds log labels from a runtime type and an object name, and answers whether a component or
 * object is active in the scene. Each label goes through Label, which takes its class part from
 * TypeName.
 */
#include "utility/SceneExt.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/log/Log.h"

namespace Utility {

std::string SceneExt::TypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so the pointer releases it with free. If
  // demangling fails, the raw type name is used instead.
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && out ? std::string(out.get()) : std::string(type.name());
  // Platform::GameObject becomes GameObject; a name without a scope stays whole.
  auto cut = full.rfind("::");
  return cut == std::string::npos ? full : full.substr(cut + 2);
}

std::string SceneExt::Label(const std::type_info& type, const std::string& name) {
  return TypeName(type) + ":: (" + name + ") ";
}

std::string SceneExt::ComponentName(const Platform::Component& component) {
  return Label(typeid(component), component.gameObject().name());
}

void SceneExt::ComponentNotAssigned(const Platform::Component& component) {
  Platform::Log::Error(ComponentName(component) + "Component not assigned in the inspector");
}

bool SceneExt::IsActive(const Platform::Behaviour* behaviour) {
  // The order matters: null and destroyed are ruled out before the game object is touched.
  return behaviour && !behaviour->IsDestroyed() && behaviour->gameObject().activeInHierarchy() && behaviour->enabled();
}

bool SceneExt::IsActive(const Platform::GameObject* object) {
  return object && !object->IsDestroyed() && object->activeInHierarchy();
}

}  // namespace Utility
