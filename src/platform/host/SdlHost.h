#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Rect.h"
#include "platform/render/ResolutionScale.h"

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace Platform {

class Engine;
class RenderService;

struct SdlHostOptions {
  int width = 540;
  int height = 960;
  std::string title = "Dashers";
  bool hidden = false;  // offscreen pictures: a window that is never shown
  int msaaSamples = 4;  // falls back to none when the display lacks it
};

// The desktop host: an SDL window with an OpenGL 3.3 core context, the GL
// render service, the ImGui context and its SDL2 + OpenGL3 backends. It turns
// SDL events into Input injections (the mouse's left button is pointer 0,
// each touch its own pointer from 1), keeps Screen's size in drawable pixels,
// opens the audio output when the window is shown, reports focus and pause,
// and paces frames to the target frame rate with vsync off. Per frame: events, ImGui's new frame, Engine::Frame (the 3D
// picture is drawn there), ImGui's draw data over it, swap.
class SdlHost {
 public:
  explicit SdlHost(Engine& engine, const SdlHostOptions& options = {});
  ~SdlHost();
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  bool ok() const { return _ok; }
  const std::string& error() const { return _error; }

  // Runs until the engine is asked to quit (the window closing asks), or
  // until `goOn`, asked after each frame, says false. In a browser page the
  // page's animation frames drive it instead: Run hands the loop to the
  // browser and never returns, so whatever the frames use must live on the
  // heap, not in the caller's stack.
  void Run(std::function<bool()> goOn = {});
  // One frame with the given delta; false once quitting.
  bool RunFrame(float deltaTime);
  void RunFrames(int frames, float deltaTime = 1.f / 60.f);

  // Keeps the picture of the next frame (read before the swap, interface
  // included), and writes it as a PNG when a path is given.
  void CaptureNextFrame(std::string pngPath = {});
  const std::vector<std::uint8_t>& capturedPixels() const { return _captured; }  // RGBA, bottom row first
  int capturedWidth() const { return _capturedWidth; }
  int capturedHeight() const { return _capturedHeight; }

  // The page went out of sight (browser tab hidden, page left): pauses now,
  // as losing focus does.
  void OnPageHidden() { SetFocused(false); }

  RenderService* render() { return _render.get(); }
  SDL_Window* window() { return _window; }

  // Run right after ImGui::CreateContext and before the backends start
  // (fonts are loaded here).
  static void AddImGuiSetup(std::function<void()> setup);

 private:
  bool Init(const SdlHostOptions& options);
  void Shutdown();
  void PumpEvents();
  void HandleEvent(const SDL_Event& e);
  void UpdateScreenSize();
  void SetFocused(bool focused);
  float NextDelta();  // real time since the last call, capped
  void Close();
  int FingerPointer(std::int64_t fingerId, bool create);
  void ReleaseFinger(std::int64_t fingerId);
  void Pulse();             // the haptics pulse: a controller's rumble, a phone's motor
  void SyncPageTextBox();   // the page's text box over the name field
  void ApplyCanvasRatio();  // the page's canvas at the resolution scale's ratio

  Engine& _engine;
  SDL_Window* _window = nullptr;
  _SDL_GameController* _controller = nullptr;  // the steering stick, when one is plugged in
  void* _context = nullptr;
  std::unique_ptr<RenderService> _render;
  bool _ok = false;
  bool _sdlStarted = false;
  bool _controllersStarted = false;
  bool _imgui = false;
  bool _audio = false;
  std::string _error;
  bool _focused = true;
  bool _mouseDown = false;
  int _windowWidth = 0, _windowHeight = 0, _drawWidth = 0, _drawHeight = 0;
  static constexpr int kMaxFingers = 10;
  std::int64_t _fingers[kMaxFingers] = {};
  bool _fingerUsed[kMaxFingers] = {};
  bool _capture = false;
  std::function<bool()> _goOn;  // Run's: asked after each frame
  std::string _capturePath;
  std::vector<std::uint8_t> _captured;
  int _capturedWidth = 0, _capturedHeight = 0;
  std::uint64_t _lastCounter = 0;
  ResolutionScale _resolution;  // the canvas's and the world's pixels, in a page
  float _canvasRatio = 0.f;     // the ratio last handed to the page
  Rect _boxRect{0.f, 0.f, 0.f, 0.f};
  std::string _boxText;
  bool _boxEditing = false;
};

}  // namespace Platform
