// Frame cost of the renderer: 5 000 instanced boxes (100 towers of 50 tiles)
// and 100 animated figures at 540x960, drawn through the SdlHost in a hidden
// window (a private Xvfb when no display is around), and the same scene with
// the headless backend (animation and culling only).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/host/Engine.h"
#include "platform/host/SdlHost.h"
#include "platform/host/VirtualDisplay.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Figure.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderService.h"
#include "platform/render/ShaderProperty.h"

using namespace Platform;

namespace {

// The camera overlooks the whole field: everything is visible, the towers
// cover most of the picture (a worst case for fill).
void BuildScene(Scene& scene) {
  GameObject& camGo = scene.CreateGameObject("Camera");
  camGo.SetTag("MainCamera");
  camGo.AddComponent<Camera>().SetFieldOfView(55.f);
  camGo.transform().SetPosition({0.f, 38.f, -34.f});
  // Comes after the position is set, since the direction to the target depends on where the camera
  // stands.
  camGo.transform().LookAt({0.f, 0.f, 6.f});

  GameObject& ground = scene.CreateGameObject("Ground");
  auto& gr = ground.AddComponent<MeshRenderer>();
  gr.SetMesh(Mesh::CreatePlane(200.f, 100));
  gr.SetSharedMaterial(Material::CreateGround());

  // One material for every tile and figure. Tile colours go into property blocks instead, so the
  // boxes keep a common mesh and material, which is what lets them be drawn as instances.
  auto lit = Material::Create(ShaderKind::Lit);
  const int colorId = ShaderProperty::PropertyToID("_Color");
  const Color palette[] = {{0.93f, 0.30f, 0.27f, 1.f},
                           {0.25f, 0.62f, 0.95f, 1.f},
                           {0.98f, 0.78f, 0.2f, 1.f},
                           {0.45f, 0.82f, 0.38f, 1.f},
                           {0.72f, 0.42f, 0.92f, 1.f}};
  const auto& box = Mesh::Primitive(PrimitiveType::Box);
  for (int t = 0; t < 100; ++t) {
    // Ten by ten towers, 4 apart, with x from -18 to 18 and z from -8 to 28. Tower 37 stands at x
    // 10, z 4.
    const Vector3 base(static_cast<float>(t % 10 - 5) * 4.f + 2.f, 0.f, static_cast<float>(t / 10) * 4.f - 8.f);
    MaterialPropertyBlock block;
    block.SetColor(colorId, palette[t % 5]);
    for (int i = 0; i < 50; ++i) {
      GameObject& tile = scene.CreateGameObject("Tile");
      // Centres are 0.26 apart and a tile is 0.24 high, which leaves a thin gap between tiles. The
      // top one is centred at 12.87, so the stack ends just under the figure placed at 13.
      tile.transform().SetPosition(base + Vector3(0.f, 0.13f + static_cast<float>(i) * 0.26f, 0.f));
      tile.transform().SetLocalScale({1.2f, 0.24f, 1.2f});
      auto& r = tile.AddComponent<MeshRenderer>();
      r.SetMesh(box);
      r.SetSharedMaterial(lit);
      r.SetPropertyBlock(block);
    }
    // A figure on top of each tower.
    {
      GameObject& fig = scene.CreateGameObject("Figure");
      fig.transform().SetPosition(base + Vector3(0.f, 13.f, 0.f));
      // The colour is two places further on in the palette, so a figure never has the colour of
      // its own tower.
      FigureParts parts = Figure::Build(fig, lit, palette[(t + 2) % 5]);
      parts.renderer->SetBlobShadow(0.3f);
      // Sets the flag on 34 of the 100 figures, so the animators do not all run in the same state.
      if (t % 3 == 0) parts.animator->SetBool("Victory", true);
    }
  }
}

void BM_FrameGl(benchmark::State& state) {
  std::string reason;
  // Acquired before the host opens its window, and declared first so that it is released after the
  // host and the engine.
  auto display = VirtualDisplay::Acquire(&reason);
  if (!display) {
    state.SkipWithError(("no display: " + reason).c_str());
    return;
  }
  Engine engine;
  engine.Boot(BuildScene);
  SdlHostOptions o;
  o.hidden = true;
  o.msaaSamples = static_cast<int>(state.range(0));
  SdlHost host(engine, o);
  if (!host.ok()) {
    state.SkipWithError(host.error().c_str());
    return;
  }
  // Requested before the warm-up, so the capture falls in an untimed frame.
  if (const char* shot = std::getenv("DASHERS_BENCH_SCREENSHOT")) host.CaptureNextFrame(shot);
  host.RunFrames(10);
  for (auto _ : state) host.RunFrame(1.f / 60.f);
  // Iterations divided by elapsed time, which is wall time here because of UseRealTime below.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // These figures describe the last frame drawn.
  state.counters["draws"] = host.render()->backend().lastDrawCalls();
  state.counters["instances"] = host.render()->backend().lastInstances();
  state.counters["visible"] = host.render()->visibleRenderers();
}
// Wall time is used because waiting for the graphics driver does not show up as processor time.
// Runs without multisampling and with 4 samples.
BENCHMARK(BM_FrameGl)->ArgName("msaa")->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_FrameHeadless(benchmark::State& state) {
  Engine engine;
  engine.Boot(BuildScene);
  RenderService render;
  engine.AddService(&render);
  // One untimed frame takes the first-frame work out of the measurement.
  engine.Frame(1.f / 60.f);
  for (auto _ : state) engine.Frame(1.f / 60.f);
  state.counters["visible"] = render.visibleRenderers();
  // The service is a local declared after the engine and so is destroyed first; removing it keeps
  // the engine from holding a pointer to a dead object.
  engine.RemoveService(&render);
}
BENCHMARK(BM_FrameHeadless)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
