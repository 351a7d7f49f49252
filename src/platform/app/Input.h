#pragma once
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

// A finger on the screen: a touch, or the mouse's left button.
struct Pointer {
  int id = 0;
  Vector2 position{0.f};  // pixels, origin bottom-left
  bool down = false;
};

struct PointerEvent {
  enum class Type { Down, Move, Up };
  Type type = Type::Down;
  int pointerId = 0;
  Vector2 position{0.f};
};

enum class Key {
  Escape,
  Enter,
  Backspace,
  Delete,
  Tab,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  Space,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  W,
  A,
  S,
  D,
  Count
};

// Pointer and keyboard state. The host and the injection API (tests, the
// autopilot) feed the same queue; at the start of each frame the queued events
// become this frame's events and the pointer state follows them.
class Input {
 public:
  // Injection, in screen pixels (origin bottom-left). Takes effect next frame.
  static void InjectPointerDown(int pointerId, const Vector2& position);
  static void InjectPointerMove(int pointerId, const Vector2& position);
  static void InjectPointerUp(int pointerId, const Vector2& position);
  static void InjectKeyDown(Key key);
  static void InjectKeyUp(Key key);
  static void InjectText(std::string_view utf8);
  // A game controller's left stick, x right and y up, each in [-1, 1]; the
  // host sets it as the stick moves (zero when no controller is there).
  static void SetStick(const Vector2& value) {
    if (S().journal != Journal::Playing) S().stick = value;
  }
  static const Vector2& stick() { return S().stick; }

  // This frame's state.
  static const std::vector<Pointer>& pointers() { return S().pointers; }
  static const Pointer* FindPointer(int pointerId);
  static int pointerCount() { return static_cast<int>(S().pointers.size()); }
  static const std::vector<PointerEvent>& pointerEvents() { return S().events; }
  static bool GetKey(Key key) { return S().held[Index(key)]; }
  static bool GetKeyDown(Key key) { return S().pressed[Index(key)] > 0; }
  // How often the key went down this frame: fast typing can press a key
  // several times between two frames, and each press counts.
  static int GetKeyDownCount(Key key) { return S().pressed[Index(key)]; }
  static bool GetKeyUp(Key key) { return S().released[Index(key)]; }
  static const std::string& textInput() { return S().text; }
  // Forgets this frame's key presses and releases and typed text (held keys
  // stay held): whatever reads input after this sees none.
  static void ResetInputAxes();

  // Frame loop: promotes the queued events (called first in every frame).
  static void BeginFrame();
  static void Reset();

  // Replays (the input journal). Recording: positions snap to 1/4 pixel as
  // they are promoted, so a file keeps exactly what the game saw, and the
  // frame's key events stay readable. Playing: injections and the host's stick
  // are ignored; the journal supplies each frame's input before BeginFrame.
  enum class Journal { Off, Recording, Playing };
  struct KeyEvent {
    Key key;
    bool down;
  };
  static void SetJournal(Journal mode) { S().journal = mode; }
  static Journal journal() { return S().journal; }
  static const std::vector<KeyEvent>& keyEvents() { return S().keys; }
  static void SupplyPointerEvent(const PointerEvent& e) { S().queued.push_back(e); }
  static void SupplyKeyEvent(const KeyEvent& k) { S().queuedKeys.push_back(k); }
  static void SupplyText(std::string_view utf8) { S().queuedText.append(utf8); }
  static void SupplyStick(const Vector2& value) { S().stick = value; }
  static constexpr float kSnapSteps = 4.f;        // places per pixel a recorded pointer keeps
  static constexpr float kSnapReach = 2097152.f;  // 2^21 pixels either way
  static float Snap(float pixels) {
    if (!(pixels == pixels)) return 0.f;
    const float p = pixels < -kSnapReach ? -kSnapReach : pixels > kSnapReach ? kSnapReach : pixels;
    return std::nearbyint(p * kSnapSteps) / kSnapSteps;
  }

 private:
  struct State {
    std::vector<PointerEvent> queued, events;
    std::vector<KeyEvent> queuedKeys, keys;
    std::string queuedText, text;
    std::vector<Pointer> pointers;
    Vector2 stick{0.f};
    bool held[static_cast<int>(Key::Count)] = {};
    int pressed[static_cast<int>(Key::Count)] = {};
    bool released[static_cast<int>(Key::Count)] = {};
    Journal journal = Journal::Off;
  };
  static int Index(Key k) { return static_cast<int>(k); }
  static State& S();
};

}  // namespace Platform
