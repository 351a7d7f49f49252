#pragma once
#include <vector>

#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class Canvas;
class RectTransform;
}  // namespace Platform

namespace UI {

// Lays a canvas out for the window's shape. Its reference area turns with the
// window (1080x1920 upright, 1920x1080 on its side), so the UI scales by the
// shorter side and never sees less than 1080 by 1920 units: a landscape
// window gets landscape room instead of a portrait strip scaled by height.
// The rectangles listed move to their landscape places (and back) when the
// window turns.
class OrientationLayout : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(OrientationLayout, Platform::Behaviour)
  struct Placement {
    Platform::Vector2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    Platform::Vector2 position{0.f}, size{0.f};
    float scale = 1.f;  // 0 or less: the scale is left alone in both shapes
  };
  Platform::Canvas* _canvas = nullptr;  // editor
  Platform::Vector2 _portraitReference{1080.f, 1920.f};

  // The rectangle's place now is its portrait place; `landscape` the other.
  void Add(Platform::RectTransform& rect, const Placement& landscape);
  // The same rectangle, anchored alike, at another position (and scale) on its side.
  void AddMoved(Platform::RectTransform& rect, const Platform::Vector2& landscapePosition, float landscapeScale = 1.f);

  bool landscape() const { return _landscape; }
  static bool IsLandscape(int width, int height) { return width > height; }
  // Applies the window's current shape now (also done every frame).
  void Revise();

  void OnSystemUpdate(float deltaTime) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Entry {
    Platform::RectTransform* rect;
    Placement portrait, landscape;
  };
  static Placement Read(const Platform::RectTransform& rect);
  static void Apply(Platform::RectTransform& rect, const Placement& p);

  std::vector<Entry> _entries;
  bool _landscape = false;
  bool _applied = false;
};

}  // namespace UI
