#pragma once
#include <imgui.h>

#include "platform/ui/UiFonts.h"

namespace TestSupport {

// A headless ImGui context with the UI fonts and one frame open, as the
// window host provides them; no backend, so nothing reaches a screen.
class ImGuiFrame {
 public:
  explicit ImGuiFrame(float width = 540.f, float height = 960.f) {
    _context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(width, height);
    io.DeltaTime = 1.f / 60.f;
    io.IniFilename = nullptr;
    fontsFound = Platform::UiFonts::LoadIntoCurrentContext();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    ImGui::NewFrame();
  }
  ~ImGuiFrame() {
    ImGui::EndFrame();
    ImGui::DestroyContext(_context);
  }
  void Next() {
    ImGui::EndFrame();
    ImGui::NewFrame();
  }
  ImGuiFrame(const ImGuiFrame&) = delete;
  ImGuiFrame& operator=(const ImGuiFrame&) = delete;

  bool fontsFound = false;

 private:
  ImGuiContext* _context = nullptr;
};

}  // namespace TestSupport
