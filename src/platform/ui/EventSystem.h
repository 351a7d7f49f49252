#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

class GameObject;
class Graphic;
struct PointerEventData;

// Routes this frame's pointer events to the widgets. Runs in the frame loop's
// input slot, right after Input::BeginFrame, for every canvas that is
// enabled: each down is hit-tested against the raycast targets (topmost
// first: higher canvas sorting order, then later in the hierarchy) and
// reaches the nearest IPointerDownHandler; the up goes to the object that
// took the press; a click is a down and an up over the same click handler.
// Injected and real pointers take this same path. It also keeps the selected
// object (a pressed button or an edited text field).
class EventSystem {
 public:
  static constexpr int kMaxPointers = 16;

  static GameObject* currentSelectedGameObject();
  // Deselects the old object (IDeselectHandler) and selects the new one (ISelectHandler).
  static void SetSelectedGameObject(GameObject* selected);

  // The topmost raycast target under a screen point, or null.
  static Graphic* RaycastTopmost(const Vector2& screenPoint);
  // Every raycast target under a screen point, topmost first, into `out` (cleared first).
  static void RaycastAll(const Vector2& screenPoint, std::vector<Graphic*>& out);
  // Whether the pointer (any when -1) is down over a raycast target.
  static bool IsPointerOverGameObject(int pointerId = -1);
  // The live record of a pointer that is down, or null.
  static PointerEventData* FindPointerData(int pointerId);

  // Frame loop: route this frame's pointer events, then update the selection.
  static void Process();
  static void Reset();
};

}  // namespace Platform
