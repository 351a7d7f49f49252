/*
 * Turns input that arrives between frames into a stable picture of one frame. Injected and
 * supplied events pile up in queues; BeginFrame swaps those queues in, then replays them in
 * arrival order over the pointers and held keys that persist from frame to frame. Everything lives
 * in one static State. During playback the Inject calls are dropped, while the journal's Supply
 * calls still reach the same queues.
 */
#include "platform/app/Input.h"

#include <algorithm>

namespace Platform {

Input::State& Input::S() {
  static State s = [] {
    State st;
    st.queued.reserve(64);
    st.events.reserve(64);
    st.queuedKeys.reserve(32);
    st.keys.reserve(32);
    st.pointers.reserve(10);
    return st;
  }();
  return s;
}

namespace {
// A replay supplies the input; what the host or the game would inject meanwhile is dropped.
bool Open(Input::Journal j) { return j != Input::Journal::Playing; }
}  // namespace

void Input::InjectPointerDown(int id, const Vector2& p) {
  if (Open(S().journal)) S().queued.push_back({PointerEvent::Type::Down, id, p});
}
void Input::InjectPointerMove(int id, const Vector2& p) {
  if (Open(S().journal)) S().queued.push_back({PointerEvent::Type::Move, id, p});
}
void Input::InjectPointerUp(int id, const Vector2& p) {
  if (Open(S().journal)) S().queued.push_back({PointerEvent::Type::Up, id, p});
}
void Input::InjectKeyDown(Key key) {
  if (Open(S().journal)) S().queuedKeys.push_back({key, true});
}
void Input::InjectKeyUp(Key key) {
  if (Open(S().journal)) S().queuedKeys.push_back({key, false});
}
void Input::InjectText(std::string_view utf8) {
  if (Open(S().journal)) S().queuedText.append(utf8);
}

const Pointer* Input::FindPointer(int id) {
  for (auto& p : S().pointers)
    if (p.id == id) return &p;
  return nullptr;
}

void Input::BeginFrame() {
  State& s = S();
  // Pointers released last frame leave now.
  s.pointers.erase(std::remove_if(s.pointers.begin(), s.pointers.end(), [](const Pointer& p) { return !p.down; }),
                   s.pointers.end());
  // Swapping and then clearing hands last frame's buffer back to the queue, so both vectors keep
  // their capacity.
  s.events.swap(s.queued);
  s.queued.clear();
  // Snapped before the pointers are updated, so events and pointer state agree: 10.3 becomes
  // nearbyint(41.2) / 4 = 10.25.
  if (s.journal == Journal::Recording)
    for (PointerEvent& e : s.events) e.position = {Snap(e.position.x), Snap(e.position.y)};
  for (const PointerEvent& e : s.events) {
    Pointer* p = nullptr;
    for (auto& q : s.pointers)
      if (q.id == e.pointerId) p = &q;
    switch (e.type) {
      case PointerEvent::Type::Down:
        if (!p) {
          s.pointers.push_back({e.pointerId, e.position, true});
        } else {
          p->position = e.position;
          p->down = true;
        }
        break;
      case PointerEvent::Type::Move:
        // A move for an id that is not in the list is ignored; only a Down adds a pointer.
        if (p) p->position = e.position;
        break;
      case PointerEvent::Type::Up:
        if (p) {
          p->position = e.position;
          // The pointer stays listed as up until the next BeginFrame, so a tap that starts and
          // ends between two frames is still seen for one frame.
          p->down = false;
        }
        break;
    }
  }
  std::fill(std::begin(s.pressed), std::end(s.pressed), 0);
  std::fill(std::begin(s.released), std::end(s.released), false);
  s.keys.swap(s.queuedKeys);
  s.queuedKeys.clear();
  for (const KeyEvent& k : s.keys) {
    int i = Index(k.key);
    // Only a change from up to down counts, so key repeat adds nothing. Down, up, down from a
    // released key gives pressed 2, released true and held true.
    if (k.down && !s.held[i]) ++s.pressed[i];
    if (!k.down && s.held[i]) s.released[i] = true;
    s.held[i] = k.down;
  }
  s.text.swap(s.queuedText);
  s.queuedText.clear();
}

void Input::ResetInputAxes() {
  State& s = S();
  std::fill(std::begin(s.pressed), std::end(s.pressed), 0);
  std::fill(std::begin(s.released), std::end(s.released), false);
  s.text.clear();
}

void Input::Reset() {
  State& s = S();
  s.queued.clear();
  s.events.clear();
  s.queuedKeys.clear();
  s.keys.clear();
  s.queuedText.clear();
  s.text.clear();
  // Also ends a recording or playback, so injections are accepted again.
  s.journal = Journal::Off;
  s.pointers.clear();
  s.stick = Vector2(0.f);
  std::fill(std::begin(s.held), std::end(s.held), false);
  std::fill(std::begin(s.pressed), std::end(s.pressed), 0);
  std::fill(std::begin(s.released), std::end(s.released), false);
}

}  // namespace Platform
