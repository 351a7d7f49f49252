#include "platform/host/SdlHost.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UiFonts.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <cstdlib>
#include <cstring>

#include "platform/app/Application.h"
#include "platform/app/BrowserStorage.h"
#include "platform/app/Haptics.h"
#include "platform/app/Input.h"
#include "platform/app/Screen.h"
#include "platform/audio/Audio.h"
#include "platform/host/Engine.h"
#include "platform/host/VirtualDisplay.h"
#include "platform/log/Log.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderService.h"
#include "platform/render/Screenshot.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/render/gl/GlShaders.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextEntry.h"

namespace Platform {
namespace {

// The GL driver is unloaded at exit before the leak checker runs, which then
// cannot name (nor its suppressions skip) what the driver never freed. Keeping
// the loaded driver mapped costs nothing and keeps those reports readable.
void KeepGlDriverLoaded() {
#ifndef __EMSCRIPTEN__
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        const char* name = info->dlpi_name;
        // RTLD_NOLOAD loads nothing new and only finds the copy already in memory; RTLD_NODELETE
        // then keeps that copy mapped through later dlclose calls.
        if (name && std::strstr(name, "_dri.so")) dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

std::vector<std::function<void()>>& ImGuiSetups() {
  static std::vector<std::function<void()>> setups;
  return setups;
}

// Returns false for keys the game does not use and leaves out unset, so callers must check the
// result before reading it.
bool MapKey(SDL_Keycode k, Key& out) {
  switch (k) {
    case SDLK_ESCAPE: out = Key::Escape; return true;
    case SDLK_AC_BACK: out = Key::Escape; return true;  // the platform's back
    case SDLK_RETURN:
    case SDLK_KP_ENTER: out = Key::Enter; return true;
    case SDLK_BACKSPACE: out = Key::Backspace; return true;
    case SDLK_DELETE: out = Key::Delete; return true;
    case SDLK_TAB: out = Key::Tab; return true;
    case SDLK_LEFT: out = Key::Left; return true;
    case SDLK_RIGHT: out = Key::Right; return true;
    case SDLK_UP: out = Key::Up; return true;
    case SDLK_DOWN: out = Key::Down; return true;
    case SDLK_HOME: out = Key::Home; return true;
    case SDLK_END: out = Key::End; return true;
    case SDLK_SPACE: out = Key::Space; return true;
    case SDLK_w: out = Key::W; return true;
    case SDLK_a: out = Key::A; return true;
    case SDLK_s: out = Key::S; return true;
    case SDLK_d: out = Key::D; return true;
    default: break;
  }
  if (k >= SDLK_F1 && k <= SDLK_F12) {
    // SDL numbers F1 to F12 in a row, and this needs Key to do the same: SDLK_F3 is two past
    // SDLK_F1 and becomes the value two past Key::F1.
    out = static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    return true;
  }
  return false;
}

// Keys that repeat while held (text editing): each repeat is a new press.
bool Repeats(Key k) { return k == Key::Backspace || k == Key::Delete || k == Key::Left || k == Key::Right; }

void* GetProc(const char* name) { return SDL_GL_GetProcAddress(name); }

// SDL falls back to these when there is no display; their windows reach no
// one, so a window asked for on them counts as no display unless the user
// picked the driver.
bool ShowsNoWindow(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

#ifdef __EMSCRIPTEN__
// The page's canvas fills the browser window (its CSS says so); the window
// takes that size, and SDL follows it on every resize or turn of the phone.
void CanvasSize(int& width, int& height) {
  double w = 0.0, h = 0.0;
  // If the query fails or the canvas is smaller than one pixel, the caller's size stays in place.
  // Fractions are cut off, so 412.7 becomes 412.
  if (emscripten_get_element_css_size("#canvas", &w, &h) == EMSCRIPTEN_RESULT_SUCCESS && w >= 1.0 && h >= 1.0) {
    width = static_cast<int>(w);
    height = static_cast<int>(h);
  }
}

// The host that the page's JavaScript callback reaches. Set at the end of a successful Init and
// cleared by Shutdown, so a late callback finds null and not a dead host.
SdlHost* g_pageHost = nullptr;
#endif

}  // namespace

// Setups run once in each host's Init, so one added after a host was built has no effect on that
// host.
void SdlHost::AddImGuiSetup(std::function<void()> setup) { ImGuiSetups().push_back(std::move(setup)); }

SdlHost::SdlHost(Engine& engine, const SdlHostOptions& options) : _engine(engine) {
  _ok = Init(options);
  if (!_ok) {
    Log::Error("SdlHost:: " + _error);
    Shutdown();
#ifdef __EMSCRIPTEN__
    // The page says so in plain words rather than showing a black canvas.
    EM_ASM({
      if (Module.dashersNoGraphics) Module.dashersNoGraphics();
    });
#endif
  }
}

SdlHost::~SdlHost() { Shutdown(); }

bool SdlHost::Init(const SdlHostOptions& o) {
  // Touches arrive as fingers; no synthetic mouse from touch or back.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  VirtualDisplay::PickVideoDrivers();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    _error = std::string("SDL_Init failed: ") + SDL_GetError();
    return false;
  }
  _sdlStarted = true;
  // Controllers are optional: without their subsystem the stick stays at rest.
  _controllersStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (!o.hidden && ShowsNoWindow(driver) && !(chosen && *chosen)) {
    // SDL falls back when the display it was given cannot be opened: that is the news.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (display && *display)
      _error = std::string("the display ") + display + " (DISPLAY) cannot be opened";
    else if (wayland && *wayland)
      _error = std::string("the display ") + wayland + " (WAYLAND_DISPLAY) cannot be opened";
    else
      _error = std::string("SDL found only its ") + driver + " video driver, which shows no window";
    return false;
  }
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  int width = o.width, height = o.height;
#ifdef __EMSCRIPTEN__
  CanvasSize(width, height);
  // WebGL 2 is OpenGL ES 3.0.
  constexpr int kMinor = 0, kProfile = SDL_GL_CONTEXT_PROFILE_ES;
#else
  constexpr int kMinor = 3, kProfile = SDL_GL_CONTEXT_PROFILE_CORE;
#endif
  for (int samples : {o.msaaSamples, 0}) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kMinor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kProfile);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
    _window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (_window) _context = SDL_GL_CreateContext(_window);
    if (_context) break;
    _error = std::string("no OpenGL 3.3 core (or ES 3.0) context: ") + SDL_GetError();
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    if (samples == 0) return false;
  }
  SDL_GL_MakeCurrent(_window, _context);
  SDL_GL_SetSwapInterval(Application::vSync() ? 1 : 0);

  std::string why;
  auto backend = GlRenderBackend::Create(&GetProc, &why);
  KeepGlDriverLoaded();
  if (!backend) {
    _error = why;
    return false;
  }
  _render = std::make_unique<RenderService>(std::move(backend));
  _engine.AddService(_render.get());

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  _imgui = true;
  ImGui::GetIO().IniFilename = nullptr;
  UiFonts::LoadIntoCurrentContext();  // before the backend builds the font texture
  for (auto& setup : ImGuiSetups()) setup();
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(_window, _context) || !ImGui_ImplOpenGL3_Init(Gl::Shaders::kVersionLine)) {
    _error = "ImGui backends failed to start";
    return false;
  }
  float ddpi = 0.f;
  if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.f) Screen::SetDpi(ddpi);
  UpdateScreenSize();
  SDL_StartTextInput();
  // Pictures taken in a hidden window need no sound.
  if (!o.hidden) _audio = Audio::OpenDevice();
  Haptics::SetPulseHandler([this] { Pulse(); });
#ifdef __EMSCRIPTEN__
  // A hidden page gets no more frames, so its pause cannot wait for the next
  // event pump: the page calls in at once (profile saved, storage written).
  g_pageHost = this;
  // JavaScript inside: the C++ formatter would break its operators.
  // clang-format off
  EM_ASM({
    document.addEventListener("visibilitychange", function() {
      if (document.visibilityState === "hidden") _dashers_page_hidden();
    });
    window.addEventListener("pagehide", function() { _dashers_page_hidden(); });
  });
  // clang-format on
#endif
  return true;
}

void SdlHost::Shutdown() {
#ifdef __EMSCRIPTEN__
  if (g_pageHost == this) g_pageHost = nullptr;
  if (_window)
    EM_ASM({
      if (Module.dashersText) Module.dashersText.place(0, 0, 0, 0, 0);
    });
#endif
  Haptics::SetPulseHandler(nullptr);
  if (_controller) SDL_GameControllerClose(_controller);
  _controller = nullptr;
  Input::SetStick(Vector2(0.f));
  if (_audio) Audio::CloseDevice();
  _audio = false;
  if (_render) {
    _engine.RemoveService(_render.get());
    _render.reset();  // needs the context for its GL objects
  }
  if (_imgui) {
    if (ImGui::GetIO().BackendRendererUserData) ImGui_ImplOpenGL3_Shutdown();
    if (ImGui::GetIO().BackendPlatformUserData) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    _imgui = false;
  }
  if (_context) SDL_GL_DeleteContext(_context);
  _context = nullptr;
  if (_window) SDL_DestroyWindow(_window);
  _window = nullptr;
  if (_controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  _controllersStarted = false;
  if (_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
  _sdlStarted = false;
  // The last host out stops SDL altogether, so that no display connection,
  // GL screen or device monitor is left for the exit-time leak check to walk.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlHost::UpdateScreenSize() {
  SDL_GetWindowSize(_window, &_windowWidth, &_windowHeight);
  SDL_GL_GetDrawableSize(_window, &_drawWidth, &_drawHeight);
  if (_drawWidth <= 0 || _drawHeight <= 0) return;
  Screen::SetSize(_drawWidth, _drawHeight);
#ifdef __EMSCRIPTEN__
  const float ratio = _windowWidth > 0 ? static_cast<float>(_drawWidth) / static_cast<float>(_windowWidth) : 1.f;
  _resolution.SetScreen(_windowWidth, _windowHeight,
                        static_cast<float>(EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; })));
  ApplyCanvasRatio();
  // The CSS safe-area insets (a notch, a home bar), in window points: top,
  // right, bottom, left.
  double in[4] = {};
  for (int i = 0; i < 4; ++i)
    in[i] = EM_ASM_DOUBLE({ return Module.dashersSafeArea ? Module.dashersSafeArea()[$0] : 0; }, i);
  Screen::SetSafeAreaInsets(static_cast<float>(in[0]) * ratio, static_cast<float>(in[1]) * ratio,
                            static_cast<float>(in[2]) * ratio, static_cast<float>(in[3]) * ratio);
#endif
}

// The canvas's pixels a point, as the resolution scale wants them: the page
// hands the ratio to SDL, which makes the canvas anew at its next resize.
void SdlHost::ApplyCanvasRatio() {
#ifdef __EMSCRIPTEN__
  const float want = _resolution.canvasRatio();
  if (std::abs(want - _canvasRatio) < 0.01f) return;
  _canvasRatio = want;
  EM_ASM(
      {
        Module.dashersCanvasRatio = $0;
        window.dispatchEvent(new Event("resize"));
      },
      want);
#endif
}

void SdlHost::Pulse() {
#ifdef __EMSCRIPTEN__
  EM_ASM({
    if (Module.dashersVibrate) Module.dashersVibrate(40);
  });
#else
  if (_controller) SDL_GameControllerRumble(_controller, 0x8000, 0x8000, 60);
#endif
}

void SdlHost::SyncPageTextBox() {
#ifdef __EMSCRIPTEN__
  InputField* field = TextEntry::field();
  Rect r{0.f, 0.f, 0.f, 0.f};
  if (field)
    r = TextEntry::PageRect(field->gameObject().GetComponent<RectTransform>()->WorldRect(), _drawWidth, _drawHeight);
  if (r.x != _boxRect.x || r.y != _boxRect.y || r.width != _boxRect.width || r.height != _boxRect.height) {
    _boxRect = r;
    EM_ASM({ Module.dashersText.place($0, $1, $2, $3, $4); }, r.x, r.y, r.width, r.height,
           field ? field->characterLimit() : 0);
  }
  if (field && field->text() != _boxText) {
    _boxText = field->text();
    EM_ASM({ Module.dashersText.set(UTF8ToString($0)); }, _boxText.c_str());
  }
  const bool editing = field && field->isFocused();
  // A tap elsewhere in the game ended the edit: the box lets the keyboard go.
  if (_boxEditing && !editing) EM_ASM({ Module.dashersText.release(); });
  _boxEditing = editing;
#endif
}

void SdlHost::SetFocused(bool focused) {
  // One action can send several events, such as minimized and focus lost; the engine hears of the
  // change once.
  if (_focused == focused) return;
  _focused = focused;
  _engine.NotifyFocus(focused);
  _engine.NotifyPause(!focused);
  // Comes after the notifications, so that whatever the game stored while pausing is included in
  // the flush.
  if (!focused) BrowserStorage::Flush();
}

void SdlHost::Close() {
  SetFocused(false);  // a closing window pauses before the exit
  // This only raises a flag: the running frame is completed, and RunFrame then returns false.
  _engine.RequestQuit();
}

// Gives a finger its pointer number, which is its slot plus one because pointer 0 is the mouse.
// The lowest free slot is taken, so if the first of two fingers lifts, the next touch is pointer 1
// again. Returns -1 when all slots are taken, or when the finger is unknown and create is false; a
// finger that got no slot stays ignored until it touches down again.
int SdlHost::FingerPointer(std::int64_t fingerId, bool create) {
  for (int i = 0; i < kMaxFingers; ++i)
    if (_fingerUsed[i] && _fingers[i] == fingerId) return i + 1;
  if (!create) return -1;
  for (int i = 0; i < kMaxFingers; ++i)
    if (!_fingerUsed[i]) {
      _fingerUsed[i] = true;
      _fingers[i] = fingerId;
      return i + 1;
    }
  return -1;
}

void SdlHost::ReleaseFinger(std::int64_t fingerId) {
  for (int i = 0; i < kMaxFingers; ++i)
    if (_fingerUsed[i] && _fingers[i] == fingerId) _fingerUsed[i] = false;
}

void SdlHost::HandleEvent(const SDL_Event& e) {
  // ImGui sees each event first, even those the game then handles. Its capture flags, tested
  // below, are refreshed in NewFrame and so describe the previous frame.
  if (_imgui) ImGui_ImplSDL2_ProcessEvent(&e);
  const ImGuiIO* io = _imgui ? &ImGui::GetIO() : nullptr;
  // Window points to drawable pixels with the origin at the bottom left.
  auto mouse = [this](int x, int y) {
    // The half point aims at the middle of a point. In a window of 800 by 600 points with 1600 by
    // 1200 pixels, the top left point (0, 0) maps to (1, 1199) and the bottom left point (0, 599)
    // maps to (1, 1).
    const float sx = _windowWidth > 0 ? static_cast<float>(_drawWidth) / static_cast<float>(_windowWidth) : 1.f;
    const float sy = _windowHeight > 0 ? static_cast<float>(_drawHeight) / static_cast<float>(_windowHeight) : 1.f;
    return Vector2((static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(_windowHeight - y) - 0.5f) * sy);
  };
  auto touch = [this](float x, float y) {
    // SDL gives finger positions as fractions of the window with y running down: (0.25, 0.25) on
    // 1600 by 1200 pixels becomes (400, 900).
    return Vector2(x * static_cast<float>(_drawWidth), (1.f - y) * static_cast<float>(_drawHeight));
  };
  switch (e.type) {
    case SDL_QUIT: Close(); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: UpdateScreenSize(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:  // a page's tab in the background
        case SDL_WINDOWEVENT_MINIMIZED: SetFocused(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: SetFocused(true); break;
        case SDL_WINDOWEVENT_CLOSE: Close(); break;
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (io && io->WantCaptureMouse) break;  // over the options panel
      // Remembers that the press began in the game. Its moves and release are then delivered even
      // over the panel, while a press that began on the panel sends the game neither.
      _mouseDown = true;
      Input::InjectPointerDown(0, mouse(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
      Input::InjectPointerMove(0, mouse(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !_mouseDown) break;
      _mouseDown = false;
      Input::InjectPointerUp(0, mouse(e.button.x, e.button.y));
      break;
    case SDL_FINGERDOWN: {
      int id = FingerPointer(e.tfinger.fingerId, true);
      if (id > 0) Input::InjectPointerDown(id, touch(e.tfinger.x, e.tfinger.y));
      break;
    }
    case SDL_FINGERMOTION: {
      int id = FingerPointer(e.tfinger.fingerId, false);
      if (id > 0) Input::InjectPointerMove(id, touch(e.tfinger.x, e.tfinger.y));
      break;
    }
    case SDL_FINGERUP: {
      int id = FingerPointer(e.tfinger.fingerId, false);
      // The slot is freed only after this call, because the lookup above needs it to find the
      // pointer number.
      if (id > 0) Input::InjectPointerUp(id, touch(e.tfinger.x, e.tfinger.y));
      ReleaseFinger(e.tfinger.fingerId);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key k;
      if (!MapKey(e.key.keysym.sym, k)) break;
      if (io && io->WantTextInput) break;  // typing into the options panel
      if (e.type == SDL_KEYUP) {
        Input::InjectKeyUp(k);
      } else if (!e.key.repeat) {
        // The first press passes for every mapped key. System repeats reach the game only for the
        // editing keys, so a held Enter counts once.
        Input::InjectKeyDown(k);
      } else if (Repeats(k)) {
        // The release has to come first for the repeat to arrive as a fresh press of a key that is
        // still held.
        Input::InjectKeyUp(k);
        Input::InjectKeyDown(k);
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (io && io->WantTextInput) break;
      Input::InjectText(e.text.text);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // The first controller steers; others are ignored.
      if (!_controller) _controller = SDL_GameControllerOpen(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // For a removal SDL sends the joystick's instance id, whereas for an addition it sends a
      // device index. The open controller's instance id is therefore looked up to tell whether it
      // is the one that left.
      if (_controller && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_controller)) == e.cdevice.which) {
        SDL_GameControllerClose(_controller);
        _controller = nullptr;
        Input::SetStick(Vector2(0.f));
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (_controller && (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)) {
        // The event carries one axis only, so both are read from the controller to set the stick
        // as a whole. The raw range is -32768 to 32767, and the clamp turns the slightly too large
        // -1.00003 into -1.
        const float x = SDL_GameControllerGetAxis(_controller, SDL_CONTROLLER_AXIS_LEFTX) / 32767.f;
        const float y = SDL_GameControllerGetAxis(_controller, SDL_CONTROLLER_AXIS_LEFTY) / 32767.f;
        Input::SetStick(Vector2(std::clamp(x, -1.f, 1.f), std::clamp(-y, -1.f, 1.f)));  // SDL's y runs down
      }
      break;
    default: break;
  }
}

void SdlHost::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

bool SdlHost::RunFrame(float dt) {
  if (!_ok) return false;
  PumpEvents();
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
#ifdef __EMSCRIPTEN__
  _resolution.AddFrame(dt);
  ApplyCanvasRatio();
  if (_render) _render->SetResolutionScale(_resolution.scale());
#endif
  _engine.Frame(dt);
  SyncPageTextBox();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  if (_capture) {
    _capture = false;
    if (_render && _render->backend().ReadPixels(_captured, _capturedWidth, _capturedHeight) && !_capturePath.empty())
      Screenshot::SavePng(_capturePath, _captured, _capturedWidth, _capturedHeight);
    _capturePath.clear();
  }
  SDL_GL_SwapWindow(_window);
  return !_engine.quitRequested();
}

void SdlHost::RunFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i)
    if (!RunFrame(dt)) break;
}

void SdlHost::CaptureNextFrame(std::string pngPath) {
  _capture = true;
  _capturePath = std::move(pngPath);
}

float SdlHost::NextDelta() {
  const Uint64 now = SDL_GetPerformanceCounter();
  float dt = 1.f / 60.f;
  if (_lastCounter != 0)
    dt = static_cast<float>(static_cast<double>(now - _lastCounter) /
                            static_cast<double>(SDL_GetPerformanceFrequency()));
  _lastCounter = now;
  return dt > 0.1f ? 0.1f : dt;  // after a stall, do not leap
}

#ifdef __EMSCRIPTEN__
// The browser owns the loop: one call per animation frame, paced by the page.
void SdlHost::Run(std::function<bool()> goOn) {
  if (!_ok) return;
  _goOn = std::move(goOn);
  emscripten_set_main_loop_arg(
      [](void* self) {
        auto* host = static_cast<SdlHost*>(self);
        if (!host->RunFrame(host->NextDelta()) || (host->_goOn && !host->_goOn())) emscripten_cancel_main_loop();
      },
      this, 0, 1);
}

extern "C" EMSCRIPTEN_KEEPALIVE void dashers_page_hidden() {
  if (g_pageHost) g_pageHost->OnPageHidden();
}

// The page's text box over the name field.
extern "C" EMSCRIPTEN_KEEPALIVE void dashers_text_focus() { TextEntry::Focus(); }
extern "C" EMSCRIPTEN_KEEPALIVE void dashers_text_changed(const char* text) { TextEntry::Replace(text ? text : ""); }
extern "C" EMSCRIPTEN_KEEPALIVE void dashers_text_finish(int cancel) { TextEntry::Finish(cancel != 0); }

// The safe area in canvas pixels, origin bottom-left: x, y, width, height
// (the smoke test reads it).
extern "C" EMSCRIPTEN_KEEPALIVE float dashers_safe_area(int part) {
  const Rect& r = Screen::safeArea();
  const float parts[4] = {r.x, r.y, r.width, r.height};
  return part >= 0 && part < 4 ? parts[part] : 0.f;
}

// The part of the full size the world was last drawn at (the smoke test reads it).
extern "C" EMSCRIPTEN_KEEPALIVE float dashers_world_scale() {
  return g_pageHost && g_pageHost->render() ? g_pageHost->render()->resolutionScale() : 1.f;
}
#else
void SdlHost::Run(std::function<bool()> goOn) {
  if (!_ok) return;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  float dt = NextDelta();
  while (true) {
    const Uint64 start = SDL_GetPerformanceCounter();
    if (!RunFrame(dt) || (goOn && !goOn())) break;
    const int target = Application::targetFrameRate();
    if (target > 0) {
      // Sleep most of the remaining time, then yield to the deadline.
      const Uint64 deadline = start + static_cast<Uint64>(freq / target);
      for (Uint64 now = SDL_GetPerformanceCounter(); now < deadline; now = SDL_GetPerformanceCounter()) {
        const double ms = static_cast<double>(deadline - now) * 1000.0 / freq;
        SDL_Delay(ms > 2.0 ? static_cast<Uint32>(ms - 1.0) : 0);
      }
    }
    dt = NextDelta();
  }
}
#endif

}  // namespace Platform
