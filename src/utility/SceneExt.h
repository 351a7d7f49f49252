#pragma once
#include <string>
#include <typeinfo>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace Utility {

// Labels that start log messages, and small scene helpers.
class SceneExt {
 public:
  // "Type:: (object name) "
  static std::string ComponentName(const Platform::Component& component);
  // "Type:: (asset name) " for data assets (anything with a name()).
  template <class Asset>
  static std::string DataAssetName(const Asset& asset) {
    return Label(typeid(asset), asset.name());
  }
  static void ComponentNotAssigned(const Platform::Component& component);
  static bool IsActive(const Platform::Behaviour* behaviour);
  static bool IsActive(const Platform::GameObject* object);
  // The class name of a type, without namespaces.
  static std::string TypeName(const std::type_info& type);

 private:
  static std::string Label(const std::type_info& type, const std::string& name);
};

}  // namespace Utility
