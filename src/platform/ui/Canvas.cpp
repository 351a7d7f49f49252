#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/host/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

namespace Platform {
namespace {
struct CanvasRegistry {
  std::vector<Canvas*> enabled;  // enabling order
  std::vector<Canvas*> roots;    // scratch of SortedRoots
};
CanvasRegistry& Reg() {
  static CanvasRegistry r = [] {
    CanvasRegistry x;
    x.enabled.reserve(16);
    x.roots.reserve(16);
    return x;
  }();
  return r;
}

// The search starts at the parent so that the canvas cannot find itself.
bool IsRoot(const Canvas& c) {
  Transform* p = c.transform().parent();
  return !p || !p->gameObject().GetComponentInParent<Canvas>(true);
}
}  // namespace

float Canvas::scaleFactor() const {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  if (_scaleMode == ScaleMode::ConstantPixelSize) return _constantScale > 0.f ? _constantScale : 1.f;
  if (w <= 0.f || h <= 0.f || _referenceResolution.x <= 0.f || _referenceResolution.y <= 0.f) return 1.f;
  const float rw = w / _referenceResolution.x;
  const float rh = h / _referenceResolution.y;
  switch (_scaleMode) {
    case ScaleMode::Expand: return std::min(rw, rh);
    case ScaleMode::Shrink: return std::max(rw, rh);
    case ScaleMode::MatchWidthOrHeight: {
      float m = Mathf::Clamp01(_match);
      return Mathf::Pow(rw, 1.f - m) * Mathf::Pow(rh, m);  // the simulation's math: the layout decides what a tap hits
    }
    case ScaleMode::ConstantPixelSize: break;
  }
  return 1.f;
}

Vector2 Canvas::canvasSize() const {
  float s = scaleFactor();
  return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / s;
}

RectTransform& Canvas::rectTransform() {
  if (!_rect) {
    _rect = GetComponent<RectTransform>();
    if (!_rect) _rect = &gameObject().AddComponent<RectTransform>();
  }
  return *_rect;
}

void Canvas::Awake() {
  UiService::Ensure();
  RectTransform& rt = rectTransform();
  if (IsRoot(*this)) rt._rootOf = this;
}

void Canvas::OnEnable() {
  UiService::Ensure();
  auto& list = Reg().enabled;
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  _graphics.clear();  // filled by the next layout pass
  _laidOut = false;
  Refresh();
}

void Canvas::OnDisable() {
  auto& list = Reg().enabled;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  _graphics.clear();
  _laidOut = false;
}

// Repeating the removal is harmless, and no raw pointer to a destroyed canvas stays registered.
void Canvas::OnDestroy() { OnDisable(); }

void Canvas::Refresh() {
  RectTransform& rt = rectTransform();
  if (!IsRoot(*this)) {
    rt._rootOf = nullptr;
    return;
  }
  rt._rootOf = this;
  const float s = scaleFactor();
  rt._anchorMin = rt._anchorMax = Vector2(0.f);
  rt._pivot = Vector2(0.5f);
  rt._sizeDelta = canvasSize();
  rt._anchoredPosition = Vector2(0.f);
  Transform& t = transform();
  // Position is in pixels but the size is in reference units; the scale below joins them, as 864
  // units times 1.25 cover 1080 pixels.
  const Vector3 centre(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0.f);
  if (!VectorEquals(t.position(), centre)) t.SetPosition(centre);
  if (t.localRotation() != Identity()) t.SetLocalRotation(Identity());
  if (t.localScale() != Vector3(s, s, 1.f)) t.SetLocalScale({s, s, 1.f});
}

const std::vector<Canvas*>& Canvas::SortedRoots() {
  CanvasRegistry& r = Reg();
  r.roots.clear();
  for (Canvas* c : r.enabled) {
    if (!c->isActiveAndEnabled() || !IsRoot(*c)) continue;
    // Insertion keeps equal orders in enabling order and allocates nothing.
    auto at = r.roots.end();
    while (at != r.roots.begin() && (*(at - 1))->_sortingOrder > c->_sortingOrder) --at;
    r.roots.insert(at, c);
  }
  return r.roots;
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : SortedRoots()) c->LayOut();
}

void Canvas::LayOut() {
  const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const float scale = scaleFactor();
  if (_laidOut && !transform().touched() && screen == _laidOutScreen && scale == _laidOutScale) return;
  Refresh();
  // Subtrees that did not change are taken from the last pass's list; after
  // enabling there is none.
  _lastGraphics.swap(_graphics);
  _graphics.clear();
  _passStamp += _laidOut ? 1 : 2;
  ++_layoutPasses;
  Collect(gameObject(), nullptr);
  _laidOut = true;
  _laidOutScreen = screen;
  _laidOutScale = scale;
}

// Lays out and lists graphics top-down, handing each rectangle down to the
// children; clears each node's mark once its subtree is done, so what the
// pass itself wrote is not seen as a change.
void Canvas::Collect(GameObject& go, const Rect* parentRect) {
  if (!go.activeInHierarchy()) {
    go.transform().ClearTouchedBelow();  // activation marks it again
    return;
  }
  RectTransform* rt = go.GetComponent<RectTransform>();
  const std::size_t from = _graphics.size();
  if (rt && &go != &gameObject() && !go.transform().touched() && rt->_laidOutBy == this &&
      rt->_laidOutPass == _passStamp - 1 && rt->_laidOutInParent == (parentRect != nullptr) &&
      (!parentRect || rt->_laidOutParent == *parentRect) &&
      rt->_graphicsFrom + rt->_graphicsCount <= _lastGraphics.size()) {
    // Nothing below changed and the parent's rectangle is the same: the
    // subtree lays out as it did, its graphics as they were listed.
    const auto first = _lastGraphics.begin() + static_cast<std::ptrdiff_t>(rt->_graphicsFrom);
    _graphics.insert(_graphics.end(), first, first + static_cast<std::ptrdiff_t>(rt->_graphicsCount));
    rt->_graphicsFrom = from;
    rt->_laidOutPass = _passStamp;
    return;
  }
  // A canvas moved under another one lays out as a plain widget.
  if (rt && &go != &gameObject() && rt->_rootOf) rt->_rootOf = nullptr;
  Rect own;
  if (rt) own = rt->RefreshWithin(parentRect);
  // Arranging places the children; this rectangle stays as it is.
  if (LayoutGroup* group = go.GetComponent<LayoutGroup>(); group && group->isActiveAndEnabled()) group->Arrange();
  go.GetComponents<Graphic>(_graphics);
  for (std::size_t i = 0, n = go.ChildCount(); i < n; ++i) Collect(go.ChildObject(i), rt ? &own : nullptr);
  go.transform()._touched = false;
  if (rt) {
    rt->_laidOutBy = this;
    rt->_laidOutPass = _passStamp;
    rt->_laidOutInParent = parentRect != nullptr;
    if (parentRect) rt->_laidOutParent = *parentRect;
    rt->_graphicsFrom = from;
    rt->_graphicsCount = _graphics.size() - from;
  }
}

void Canvas::ResetAll() {
  CanvasRegistry& r = Reg();
  r.enabled.clear();
  r.roots.clear();
}

}  // namespace Platform
