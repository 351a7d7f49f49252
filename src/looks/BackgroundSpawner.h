#pragma once
#include "platform/core/Behaviour.h"

namespace Platform {
class Transform;
}
namespace Data {
class ThemeList;
}

namespace Themes::Background {

class BackgroundObject;

// Places the current theme's background under its pivot on every level
// generation, handing the previous one back first.
class BackgroundSpawner : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(BackgroundSpawner, Platform::Behaviour)
  const Data::ThemeList* _themeList = nullptr;  // editor
  Platform::Transform* _pivot = nullptr;        // editor

  BackgroundObject* Background() const { return _background; }

 protected:
  void Awake() override;

 private:
  void OnGenerateLevel();
  BackgroundObject* _background = nullptr;
};

}  // namespace Themes::Background
