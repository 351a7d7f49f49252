#pragma once
#include "framework/update/ILateUpdatable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Rect.h"

namespace Platform {
class RectTransform;
}

namespace UI {

// Keeps a full-screen rectangle inside the screen's safe area (notches,
// rounded corners): its anchors follow the safe area as a share of the
// screen, rechecked every frame and rewritten only when either changes.
class SafeAreaFitter : public Platform::Behaviour, public UpdateSys::ILateUpdatable {
 public:
  DASHERS_COMPONENT(SafeAreaFitter, Platform::Behaviour)
  Platform::RectTransform* _rect = nullptr;  // editor

  void OnSystemLateUpdate(float deltaTime) override;
  void Apply();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Platform::Rect _applied{};
  int _width = 0, _height = 0;
};

}  // namespace UI
