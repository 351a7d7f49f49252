#pragma once

namespace Platform {

// Plugs the UI into the running engine's frame loop: in the input slot the
// canvases' layout pass, pointer routing and the options panel's key; in the
// render slot, when an ImGui frame is open, the canvases and the options
// panel. Installed into the current engine the first time any UI piece is
// used (a canvas, a graphic, a selectable, a panel entry), and again for each
// new engine.
class UiService {
 public:
  static void Ensure();
  static bool InstalledInCurrentEngine();
  // The render slot's work; callable directly by a host that draws the UI
  // elsewhere. Does nothing without an ImGui frame in progress.
  static void DrawCanvases();
};

}  // namespace Platform
