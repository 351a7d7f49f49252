#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {

class Graphic;
struct Rect;
class RectTransform;

// A screen overlay that holds a widget tree. Its own rectangle covers the
// screen; its scale maps the reference resolution (1080x1920 by default) to
// the window, so layouts authored for the reference fit any window size.
// World space under the canvas is screen pixels, origin bottom-left.
class Canvas final : public Behaviour {
 public:
  DASHERS_COMPONENT(Canvas, Behaviour)
  enum class ScaleMode {
    MatchWidthOrHeight,  // log-blend of the width and height ratios by matchWidthOrHeight
    Expand,              // the smaller ratio: the whole reference area stays visible
    Shrink,              // the larger ratio: the reference area covers the screen
    ConstantPixelSize,   // scaleFactor as set
  };
  enum class RenderMode { ScreenSpaceOverlay };

  RenderMode renderMode() const { return RenderMode::ScreenSpaceOverlay; }
  bool isScreenSpaceOverlay() const { return true; }

  const Vector2& referenceResolution() const { return _referenceResolution; }
  void SetReferenceResolution(const Vector2& r) { _referenceResolution = r; }
  ScaleMode scaleMode() const { return _scaleMode; }
  void SetScaleMode(ScaleMode m) { _scaleMode = m; }
  float matchWidthOrHeight() const { return _match; }
  void SetMatchWidthOrHeight(float m) { _match = m; }
  void SetConstantScaleFactor(float s) { _constantScale = s; }
  // Higher orders are drawn later and hit first; equal orders keep enabling order.
  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  // Pixels per reference unit for the current screen size.
  float scaleFactor() const;
  // The canvas's rectangle in reference units (the screen divided by the scale).
  Vector2 canvasSize() const;
  RectTransform& rectTransform();

  // Runs the layout pass of every top-level canvas that changed since its
  // last pass (anything below it touched, see Transform::touched, or a new
  // screen size); the frame loop calls it before routing pointers and before
  // drawing, so a frame lays out once unless the frame changed the UI between.
  static void ForceUpdateCanvases();
  // Enabled top-level canvases, bottom first (sorting order, then enabling order).
  static const std::vector<Canvas*>& SortedRoots();
  // Layout passes this canvas ran since it was made (tests, diagnostics).
  int layoutPasses() const { return _layoutPasses; }
  // This canvas's graphics in drawing order, as of the last layout pass.
  const std::vector<Graphic*>& graphics() const { return _graphics; }

  static void ResetAll();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Refresh();
  void LayOut();
  void Collect(GameObject& go, const Rect* parentRect);

  Vector2 _referenceResolution{1080.f, 1920.f};
  ScaleMode _scaleMode = ScaleMode::Expand;
  float _match = 0.5f;
  float _constantScale = 1.f;
  int _sortingOrder = 0;
  RectTransform* _rect = nullptr;
  std::vector<Graphic*> _graphics;
  std::vector<Graphic*> _lastGraphics;  // the list of the pass before, while a pass runs
  // The screen of the last layout pass; a pass has run since enabling.
  Vector2 _laidOutScreen{0.f};
  float _laidOutScale = 0.f;
  bool _laidOut = false;
  int _layoutPasses = 0;
  int _passStamp = 0;  // of the pass running or last run; skips one after enabling
};

}  // namespace Platform
