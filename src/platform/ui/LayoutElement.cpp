/*
 * While enabled, registers itself with the RectTransform on its object, adding one if needed, so
 * that rect() can apply the minimum sizes.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/ui/RectTransform.h"

namespace Platform {

void LayoutElement::OnEnable() {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) rt = &gameObject().AddComponent<RectTransform>();
  rt->_layoutElement = this;
}

void LayoutElement::OnDisable() {
  if (RectTransform* rt = GetComponent<RectTransform>(); rt && rt->_layoutElement == this) rt->_layoutElement = nullptr;
}

}  // namespace Platform
