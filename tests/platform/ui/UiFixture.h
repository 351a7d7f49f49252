#pragma once
#include "platform/app/Screen.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace TestSupport {

// An engine with one overlay canvas and helpers that build widgets on it.
class UiFixture : public EngineFixture {
 protected:
  UiFixture() {
    canvasObject = &Make("Canvas");
    canvas = &canvasObject->AddComponent<Platform::Canvas>();
  }

  // A widget with a rectangle under `parent` (the canvas when null).
  Platform::RectTransform& Widget(const char* name, Platform::Vector2 size, Platform::Vector2 anchoredPosition = {0, 0},
                                  Platform::GameObject* parent = nullptr) {
    auto& go = Make(name, &(parent ? parent : canvasObject)->transform());
    auto& rt = go.AddComponent<Platform::RectTransform>();
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(anchoredPosition);
    return rt;
  }

  Platform::Image& ImageWidget(const char* name, Platform::Vector2 size, Platform::Vector2 anchoredPosition = {0, 0},
                               Platform::GameObject* parent = nullptr) {
    auto& rt = Widget(name, size, anchoredPosition, parent);
    return rt.gameObject().AddComponent<Platform::Image>();
  }

  Platform::GameObject* canvasObject = nullptr;
  Platform::Canvas* canvas = nullptr;
};

}  // namespace TestSupport
