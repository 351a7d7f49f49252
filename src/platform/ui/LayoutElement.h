#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace Platform {

class RectTransform;

// Size wishes of a widget. The minimum sizes are a floor of the widget's own
// rectangle (so a text's slot widens with its length); a LayoutGroup parent
// also reads the preferred and flexible sizes when it arranges its children.
// A negative value means "not set", as the usual engines have it.
class LayoutElement final : public Behaviour {
 public:
  DASHERS_COMPONENT(LayoutElement, Behaviour)
  float minWidth() const { return _minWidth < 0.f ? 0.f : _minWidth; }
  void SetMinWidth(float v) { Update(_minWidth, v); }
  float minHeight() const { return _minHeight < 0.f ? 0.f : _minHeight; }
  void SetMinHeight(float v) { Update(_minHeight, v); }
  float preferredWidth() const { return _preferredWidth; }
  void SetPreferredWidth(float v) { Update(_preferredWidth, v); }
  float preferredHeight() const { return _preferredHeight; }
  void SetPreferredHeight(float v) { Update(_preferredHeight, v); }
  float flexibleWidth() const { return _flexibleWidth; }
  void SetFlexibleWidth(float v) { Update(_flexibleWidth, v); }
  float flexibleHeight() const { return _flexibleHeight; }
  void SetFlexibleHeight(float v) { Update(_flexibleHeight, v); }
  bool ignoreLayout() const { return _ignoreLayout; }
  void SetIgnoreLayout(bool v) { Update(_ignoreLayout, v); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // A new value marks the widget for the next layout pass.
  template <class T>
  void Update(T& field, T value) {
    if (field == value) return;
    field = value;
    transform().Touch();
  }
  float _minWidth = -1.f;
  float _minHeight = -1.f;
  float _preferredWidth = -1.f;
  float _preferredHeight = -1.f;
  float _flexibleWidth = -1.f;
  float _flexibleHeight = -1.f;
  bool _ignoreLayout = false;
};

}  // namespace Platform
