#pragma once
#include <string>

#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"

namespace Platform {
class LayoutElement;
class Text;
}  // namespace Platform

namespace UI::Texts {

// Widens a text's layout slot with its length: the minimum width is
// n * (width per symbol + spacing) for n characters (code points), rechecked
// every frame and recomputed only when the text changes.
class LayoutTextUpdater : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(LayoutTextUpdater, Platform::Behaviour)
  float _widthPerSymbol = 24.f;
  float _spacingWidth = 16.f;
  Platform::LayoutElement* _layoutElement = nullptr;  // editor
  Platform::Text* _text = nullptr;                    // editor

  void OnSystemUpdate(float deltaTime) override;
  // The rule on its own, for n characters.
  static float WidthFor(int characters, float widthPerSymbol, float spacingWidth);
  int measurements() const { return _measurements; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdateWidth();
  std::string _prevText;
  int _measurements = 0;
};

}  // namespace UI::Texts
