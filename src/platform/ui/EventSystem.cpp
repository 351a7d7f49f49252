/*
 * Turns the frame's pointer events into down, up, click, select and deselect calls on components.
 * Process finds or takes a record for each pointer, and Press and Release hit-test its position
 * and walk up the parents to the object that handles the event. The record carries the pressed
 * object from the down to the up, where it decides whether a click follows. Hit tests use the
 * graphics listed by each canvas's last layout pass, so layout has to run before Process for them
 * to match the current UI.
 */
#include "platform/ui/EventSystem.h"

#include <array>

#include "platform/app/Input.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Weak.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"

namespace Platform {
namespace {

// The records sit in a fixed array, so a pointer to one stays valid while handlers run; inUse
// marks the pointers that are down.
struct EventState {
  std::array<PointerEventData, EventSystem::kMaxPointers> records;
  Weak<GameObject> selected;
};
EventState& TheEvents() {
  static EventState s;
  return s;
}

template <class H>
bool HasHandler(const GameObject& go) {
  for (auto& c : go.components())
    if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

// The search includes the starting object. An object whose handlers are all disabled is passed
// over in favour of its parents, and a null start gives null.
template <class H>
GameObject* FindHandler(GameObject* go) {
  for (; go; go = go->ParentObject())
    if (HasHandler<H>(*go)) return go;
  return nullptr;
}

// Calls `f` on every active, enabled H on the object. Index loop: a handler
// may add components.
template <class H, class F>
void Execute(GameObject* go, F&& f) {
  if (!go) return;
  auto& comps = go->components();
  for (std::size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    // Checked right before each call, so a component disabled by an earlier handler of the same
    // event is skipped.
    if (!c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<H*>(c)) f(*h);
  }
}

bool Hittable(const Graphic& g) { return g.raycastTarget() && g.isActiveAndEnabled(); }

PointerEventData* Find(int id) {
  for (auto& r : TheEvents().records)
    if (r.inUse && r.pointerId == id) return &r;
  return nullptr;
}

// Clears a free record except for its click history, which Release needs to count repeated clicks.
// The history belongs to the slot: taps made one after another reuse the first free slot and so
// continue the same count.
PointerEventData* Acquire(int id) {
  for (auto& r : TheEvents().records) {
    if (!r.inUse) {
      float clickTime = r.clickTime;
      int clickCount = r.clickCount;
      r = PointerEventData{};
      r.pointerId = id;
      r.inUse = true;
      r.clickTime = clickTime;
      r.clickCount = clickCount;
      return &r;
    }
  }
  return nullptr;  // more fingers than records: the extra one is ignored
}

}  // namespace

// Friend access to the record's handles lives in these helpers.
struct EventSystemAccess {
  static void SetPress(PointerEventData& r, GameObject* press, GameObject* raw) {
    r._press = press;
    r._rawPress = raw;
  }
  static void SetCurrent(PointerEventData& r, GameObject* current) { r._current = current; }
};

GameObject* EventSystem::currentSelectedGameObject() { return TheEvents().selected.Get(); }

void EventSystem::SetSelectedGameObject(GameObject* selected) {
  EventState& s = TheEvents();
  GameObject* old = s.selected.Get();
  if (old == selected) return;
  // Stored before the handlers run, so a deselect handler that asks for the selection already sees
  // the new one.
  s.selected = selected;
  if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  // A deselect handler may have selected something else meanwhile.
  if (selected && s.selected.Get() == selected)
    Execute<ISelectHandler>(selected, [](ISelectHandler& h) { h.OnSelect(); });
}

// The lists run bottom to top in drawing order, so both loops count down and the first hit is the
// topmost. With three canvases, the order is 2, 1, 0.
Graphic* EventSystem::RaycastTopmost(const Vector2& p) {
  const auto& roots = Canvas::SortedRoots();
  for (std::size_t ci = roots.size(); ci-- > 0;) {
    const auto& graphics = roots[ci]->graphics();
    for (std::size_t gi = graphics.size(); gi-- > 0;) {
      Graphic* g = graphics[gi];
      if (Hittable(*g) && g->Raycast(p)) return g;
    }
  }
  return nullptr;
}

void EventSystem::RaycastAll(const Vector2& p, std::vector<Graphic*>& out) {
  out.clear();
  const auto& roots = Canvas::SortedRoots();
  for (std::size_t ci = roots.size(); ci-- > 0;) {
    const auto& graphics = roots[ci]->graphics();
    for (std::size_t gi = graphics.size(); gi-- > 0;)
      if (Hittable(*graphics[gi]) && graphics[gi]->Raycast(p)) out.push_back(graphics[gi]);
  }
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  // Hit-tests the pointer's latest position afresh instead of using the object stored at the
  // press.
  for (auto& r : TheEvents().records)
    if (r.inUse && (pointerId < 0 || r.pointerId == pointerId) && RaycastTopmost(r.position)) return true;
  return false;
}

PointerEventData* EventSystem::FindPointerData(int pointerId) { return Find(pointerId); }

namespace {

void Release(PointerEventData& r) {
  GameObject* press = r.pointerPress();
  if (press) Execute<IPointerUpHandler>(press, [&r](IPointerUpHandler& h) { h.OnPointerUp(r); });
  // Tested after the up handlers, so a widget they hid no longer takes the hit.
  Graphic* hit = EventSystem::RaycastTopmost(r.position);
  GameObject* hitObject = hit ? &hit->gameObject() : nullptr;
  EventSystemAccess::SetCurrent(r, hitObject);
  // The up handler may have disabled or destroyed the pressed object.
  press = r.pointerPress();
  // The nearest click handler above the release point must be the very object that took the press;
  // releasing on another widget gives no click.
  if (press && r.eligibleForClick && FindHandler<IPointerClickHandler>(hitObject) == press) {
    // Counts from the previous click in unscaled time, so the game's time scale has no effect.
    // After a click at 5.0 s, one at 5.2 s makes the count 2, and one at 5.6 s starts again at 1.
    r.clickCount = (Time::unscaledTime() - r.clickTime < 0.3f) ? r.clickCount + 1 : 1;
    r.clickTime = Time::unscaledTime();
    Execute<IPointerClickHandler>(press, [&r](IPointerClickHandler& h) { h.OnPointerClick(r); });
  }
  r.eligibleForClick = false;
  EventSystemAccess::SetPress(r, nullptr, nullptr);
  // Freed last, so FindPointerData still finds the record during the up and click handlers.
  r.inUse = false;
}

// The old selection is dropped before the down handlers run, which lets a down handler select its
// own object without losing it again.
void Press(PointerEventData& r) {
  Graphic* hit = EventSystem::RaycastTopmost(r.position);
  GameObject* hitObject = hit ? &hit->gameObject() : nullptr;
  EventSystemAccess::SetCurrent(r, hitObject);
  // Pressing outside the selected object's select handler drops the selection.
  if (FindHandler<ISelectHandler>(hitObject) != EventSystem::currentSelectedGameObject())
    EventSystem::SetSelectedGameObject(nullptr);
  GameObject* press = FindHandler<IPointerDownHandler>(hitObject);
  if (press) {
    EventSystemAccess::SetPress(r, press, hitObject);
    Execute<IPointerDownHandler>(press, [&r](IPointerDownHandler& h) { h.OnPointerDown(r); });
  } else {
    // With no down handler in the chain, the click handler is remembered as the pressed object, so
    // Release can still match it. If there is neither, the press stays null and no click follows.
    EventSystemAccess::SetPress(r, FindHandler<IPointerClickHandler>(hitObject), hitObject);
  }
  r.eligibleForClick = true;
}

}  // namespace

void EventSystem::Process() {
  const auto& events = Input::pointerEvents();
  for (std::size_t i = 0; i < events.size(); ++i) {
    const PointerEvent& e = events[i];
    switch (e.type) {
      case PointerEvent::Type::Down: {
        PointerEventData* r = Find(e.pointerId);
        if (r) {
          // A second down without an up: finish the first press.
          r->position = e.position;
          Release(*r);
        }
        r = Acquire(e.pointerId);
        if (!r) break;
        r->position = r->pressPosition = e.position;
        r->delta = Vector2(0.f);
        Press(*r);
        break;
      }
      case PointerEvent::Type::Move:
        // A pointer that is not down has no record, so its moves are ignored. The delta spans one
        // event, not the frame: moves from x 100 to 104 to 110 leave 6.
        if (PointerEventData* r = Find(e.pointerId)) {
          r->delta = e.position - r->position;
          r->position = e.position;
        }
        break;
      case PointerEvent::Type::Up:
        if (PointerEventData* r = Find(e.pointerId)) {
          r->delta = e.position - r->position;
          r->position = e.position;
          Release(*r);
        }
        break;
    }
  }
  // Runs after the events, so an object selected during this frame gets its first update in the
  // same frame.
  if (GameObject* selected = currentSelectedGameObject())
    Execute<IUpdateSelectedHandler>(selected, [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
}

// Drops presses, click history and the selection without calling any up or deselect handler.
void EventSystem::Reset() {
  EventState& s = TheEvents();
  for (auto& r : s.records) r = PointerEventData{};
  s.selected = nullptr;
}

}  // namespace Platform
