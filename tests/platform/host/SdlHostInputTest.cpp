// SDL events reach Input, Screen and the focus and pause notifications the
// way the host promises.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/app/Input.h"
#include "platform/app/Screen.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "support/WindowFixture.h"

using namespace Platform;

namespace {

// Keeps both kinds of notification in one list, so a test can check their order against each other
// as well as their number.
struct FocusLog : Component {
  DASHERS_COMPONENT(FocusLog, Component)

  std::vector<std::string> calls;
  void OnApplicationFocus(bool f) override { calls.push_back(f ? "focus" : "unfocus"); }
  void OnApplicationPause(bool p) override { calls.push_back(p ? "pause" : "resume"); }
};

class SdlHostInput : public TestSupport::WindowFixture {
 protected:
  // SDL_PushEvent gives 1 when the event is queued, 0 when a filter drops it and a negative number
  // on error, so anything but 1 fails here. The assertion leaves this helper only; the calling
  // test goes on.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, and motion and button events lay out their fields differently, so the
    // position must be written through the member that fits the type.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = button;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }
  // Takes x and y as SDL gives touches: fractions of the window from 0 to 1, with y growing
  // downwards.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    // Names the host's own window, as a real window event would.
    e.window.windowID = SDL_GetWindowID(host->window());
    Push(e);
  }
  void Key(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    Push(e);
  }
  // The host pumps events before the frame: injections land in this frame.
  void Frame() { host->RunFrame(1.f / 60.f); }
};

}  // namespace

TEST_F(SdlHostInput, WindowSizeIsTheScreenSize) {
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 960);
  SDL_SetWindowSize(host->window(), 600, 800);
  // The window system may report the new size some frames later. The loop stops as soon as it
  // arrives, and after 20 frames at the latest, so a lost resize fails below instead of hanging.
  for (int i = 0; i < 20 && Screen::height() != 800; ++i) Frame();
  EXPECT_EQ(Screen::width(), 600);
  EXPECT_EQ(Screen::height(), 800);
}

TEST_F(SdlHostInput, LeftMouseButtonIsPointerZeroInBottomLeftPixels) {
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  Frame();
  const Pointer* p = Input::FindPointer(0);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->down);
  // The pointer sits at the pixel's centre and y is flipped: x is 10 + 0.5 = 10.5, y is 960 - 20 -
  // 0.5 = 939.5.
  EXPECT_FLOAT_EQ(p->position.x, 10.5f);
  EXPECT_FLOAT_EQ(p->position.y, 939.5f);
  Mouse(SDL_MOUSEMOTION, 100, 900);
  Frame();
  EXPECT_FLOAT_EQ(Input::FindPointer(0)->position.y, 59.5f);
  Mouse(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_BUTTON_RIGHT);  // not a finger
  Mouse(SDL_MOUSEBUTTONUP, 100, 900);
  Frame();
  // One event in this frame: the right button's press adds none, and the left press and the motion
  // belonged to earlier frames.
  ASSERT_EQ(Input::pointerEvents().size(), 1u);
  EXPECT_EQ(Input::pointerEvents()[0].type, PointerEvent::Type::Up);
  Frame();  // released pointers leave the frame after
  EXPECT_EQ(Input::FindPointer(0), nullptr);
}

TEST_F(SdlHostInput, TouchesAreFingersWithTheirOwnIds) {
  Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f);
  Finger(SDL_FINGERDOWN, 99, 0.5f, 0.5f);
  Frame();
  ASSERT_EQ(Input::pointerCount(), 2);
  // SDL's ids 77 and 99 become 1 and 2 in the order of touching; 0 stays with the mouse.
  const Pointer* a = Input::FindPointer(1);
  const Pointer* b = Input::FindPointer(2);
  ASSERT_TRUE(a && b);
  // Fractions scale by the window and y is flipped: 0.25 * 540 = 135 and (1 - 0.75) * 960 = 240,
  // with no half pixel added.
  EXPECT_FLOAT_EQ(a->position.x, 135.f);
  EXPECT_FLOAT_EQ(a->position.y, 240.f);
  EXPECT_FLOAT_EQ(b->position.y, 480.f);
  EXPECT_EQ(Input::FindPointer(0), nullptr);
  Finger(SDL_FINGERUP, 77, 0.25f, 0.75f);
  Finger(SDL_FINGERDOWN, 55, 0.1f, 0.1f);  // takes the freed id
  Frame();
  EXPECT_EQ(Input::pointerCount(), 2);
  ASSERT_NE(Input::FindPointer(1), nullptr);
  // 0.1 * 540 = 54 shows that id 1 is now the new finger and not the lifted one, though both
  // events came in the same frame.
  EXPECT_FLOAT_EQ(Input::FindPointer(1)->position.x, 54.f);
}

TEST_F(SdlHostInput, KeysTextAndEscapeAsBack) {
  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  Key(SDL_KEYDOWN, SDLK_BACKSPACE);
  Key(SDL_KEYDOWN, SDLK_BACKSPACE, true);  // a held key repeating
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  // The last two bytes are one character in UTF-8, so the text must come through whole, byte for
  // byte.
  std::snprintf(t.text.text, sizeof(t.text.text), "%s", "h\xc3\xa9");
  Push(t);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Platform::Key::Escape));
  EXPECT_TRUE(Input::GetKeyDown(Platform::Key::Backspace));
  EXPECT_TRUE(Input::GetKey(Platform::Key::Backspace));
  EXPECT_EQ(Input::textInput(), "h\xc3\xa9");
  Key(SDL_KEYUP, SDLK_ESCAPE);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(Platform::Key::Escape));
  EXPECT_FALSE(Input::GetKey(Platform::Key::Escape));
}

TEST_F(SdlHostInput, FocusMinimiseAndCloseReachTheScene) {
  auto& log = engine->scene().CreateGameObject("log").AddComponent<FocusLog>();
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Window(SDL_WINDOWEVENT_MINIMIZED);  // already away: no second report
  Frame();
  EXPECT_EQ(log.calls, (std::vector<std::string>{"unfocus", "pause"}));
  Window(SDL_WINDOWEVENT_RESTORED);
  Frame();
  // The restore event alone brings both reports back, focus before resume; no focus-gained event
  // is pushed.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"unfocus", "pause", "focus", "resume"}));
  log.calls.clear();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  // Called directly because Frame() drops the result, and the result is what tells the caller to
  // stop.
  EXPECT_FALSE(host->RunFrame(1.f / 60.f));  // the last frame runs, then the host stops
  EXPECT_TRUE(engine->quitRequested());
  EXPECT_EQ(log.calls, (std::vector<std::string>{"unfocus", "pause"}));
}
