/*
 * Hooks canvases, pointer events and the debug panel into the engine through one shared
 * EngineService object. Ensure installs it once per engine; ResetUi clears the flag along with the
 * UI state, so the next Ensure installs it again.
 */
#include "platform/ui/UiService.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "platform/app/Screen.h"
#include "platform/core/Time.h"
#include "platform/host/Engine.h"
#include "platform/host/EngineService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DebugPanel.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiPainter.h"

namespace Platform {
namespace {

class Service final : public EngineService {
 public:
  void PumpInput() override {
    // Layout runs first so that pointer events are matched against up-to-date rectangles.
    Canvas::ForceUpdateCanvases();
    EventSystem::Process();
    DebugPanel::HandleInput();
  }
  void Render() override {
    UiService::DrawCanvases();
    DebugPanel::Draw();
  }
};

Service g_service;
bool g_installed = false;

void ResetUi() {
  g_installed = false;
  Canvas::ResetAll();
  EventSystem::Reset();
  DebugPanel::Reset();
}

}  // namespace

void UiService::Ensure() {
  // A function static registers the reset once per process, even if no engine exists yet.
  static const bool registered = Engine::RegisterReset(ResetUi);
  (void)registered;
  if (g_installed || !Engine::HasInstance()) return;
  Engine::Instance().AddService(&g_service);
  g_installed = true;
}

bool UiService::InstalledInCurrentEngine() { return g_installed; }

void UiService::DrawCanvases() {
  ImGuiContext* ctx = ImGui::GetCurrentContext();
  if (!ctx || !ctx->WithinFrameScope) return;
  Canvas::ForceUpdateCanvases();
  const ImGuiIO& io = ImGui::GetIO();
  UiPainter painter(ImGui::GetBackgroundDrawList(),
                    Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())),
                    Vector2(io.DisplaySize.x, io.DisplaySize.y), Time::realtimeSinceStartup());
  // Later graphics cover earlier ones, and the background list keeps all of them behind ImGui's
  // windows.
  for (Canvas* canvas : Canvas::SortedRoots())
    for (Graphic* g : canvas->graphics())
      if (g->isActiveAndEnabled()) g->Draw(painter);
}

}  // namespace Platform
