#pragma once
#include "platform/core/Behaviour.h"

namespace Platform {
class MeshRenderer;
}
namespace Data {
class ThemeList;
}

namespace Themes {

// Dresses the ground in the current theme's material whenever it is enabled.
class GroundThemeSetter : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(GroundThemeSetter, Platform::Behaviour)
  const Data::ThemeList* _themeList = nullptr;  // editor
  Platform::MeshRenderer* _renderer = nullptr;  // editor

 protected:
  void OnEnable() override;
};

}  // namespace Themes
