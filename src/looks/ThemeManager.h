#pragma once
#include "platform/core/Behaviour.h"

namespace Data {
class ThemeList;
}

namespace Themes {

// Moves the player on to the next theme every few won matches.
class ThemeManager : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(ThemeManager, Platform::Behaviour)
  const Data::ThemeList* _themeList = nullptr;  // editor
  bool _randomChange = false;                   // false: list order
  int _levelsBetweenThemes = 2;

 protected:
  void Awake() override;

 private:
  void OnLevelWin();
};

}  // namespace Themes
