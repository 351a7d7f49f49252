// Draws a small scene in a hidden window (under a private Xvfb when no
// display is around) and checks the picture's pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/host/Engine.h"
#include "platform/host/SdlHost.h"
#include "platform/render/Camera.h"
#include "platform/render/Figure.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderService.h"
#include "platform/render/ShaderProperty.h"
#include "platform/render/WorldBend.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/WindowFixture.h"

using namespace Platform;
using TestSupport::Rgb;

namespace {

class SdlHostRender : public TestSupport::WindowFixture {
 protected:
  GameObject& Box(const char* name, const Vector3& pos, const Vector3& size, const Color& c) {
    // One material serves every box for the whole test run. That works because the colour goes
    // into each renderer's property block below and never into the material.
    static auto lit = Material::Create(ShaderKind::Lit);
    GameObject& go = engine->scene().CreateGameObject(name);
    go.transform().SetPosition(pos);
    go.transform().SetLocalScale(size);
    auto& r = go.AddComponent<MeshRenderer>();
    r.SetMesh(Mesh::Primitive(PrimitiveType::Box));
    r.SetSharedMaterial(lit);
    MaterialPropertyBlock block;
    block.SetColor(ShaderProperty::PropertyToID("_Color"), c);
    r.SetPropertyBlock(block);
    // Follows the box's width: 0.8 for a box of size 1, 1.6 for the far one of size 2.
    r.SetBlobShadow(0.8f * size.x);
    return go;
  }

  // Must run before a test projects a point, since it sets the camera used for that.
  void BuildScene() {
    Scene& scene = engine->scene();
    GameObject& camGo = scene.CreateGameObject("Camera");
    camGo.SetTag("MainCamera");
    camera = &camGo.AddComponent<Camera>();
    camera->SetFieldOfView(50.f);
    camGo.transform().SetPosition({0.f, 10.f, -10.f});
    camGo.transform().LookAt({0.f, 0.f, 3.f});

    GameObject& ground = scene.CreateGameObject("Ground");
    auto& gr = ground.AddComponent<MeshRenderer>();
    gr.SetMesh(Mesh::CreatePlane(160.f, 80));
    gr.SetSharedMaterial(Material::CreateGround());

    // A box of size 1 centred at y 0.5 stands on the ground with its top at y 1, the height the
    // tests sample. The far box has size 2 and centre 1, so its top is at y 2.
    Box("Red", {-2.5f, 0.5f, 2.f}, Vec3::one, {0.90f, 0.22f, 0.20f, 1.f});
    Box("Green", {0.f, 0.5f, 4.5f}, Vec3::one, {0.25f, 0.80f, 0.30f, 1.f});
    Box("Blue", {2.5f, 0.5f, 2.f}, Vec3::one, {0.20f, 0.40f, 0.95f, 1.f});
    Box("Far", {0.f, 1.f, 22.f}, Vector3(2.f), {0.85f, 0.20f, 0.85f, 1.f});

    GameObject& fig = scene.CreateGameObject("Figure");
    fig.transform().SetPosition({0.f, 0.f, 0.5f});
    // Heights on the figure must be scaled too: the shirt is looked up at 0.6 * 1.6.
    fig.transform().SetLocalScale(Vector3(1.6f));
    FigureParts parts = Figure::Build(fig, Material::Create(ShaderKind::Lit), {0.98f, 0.78f, 0.15f, 1.f});
    parts.renderer->SetBlobShadow(0.35f);
  }

  // Takes a fresh picture, so a change made since the last frame shows in it. The sizes are
  // compared because the tests look up pixels by screen position, which fits the picture only when
  // both have the same size.
  void Draw(const std::string& artifact) {
    CaptureArtifact(artifact);
    ASSERT_EQ(host->capturedWidth(), Screen::width());
    ASSERT_EQ(host->capturedHeight(), Screen::height());
  }
};

::testing::AssertionResult Dominant(const Rgb& p, char channel, int margin) {
  const int c = channel == 'r' ? p.r : channel == 'g' ? p.g : p.b;
  // Picks the two channels other than the one asked for. With 'r' and margin 60, pixel (200, 100,
  // 90) passes, as 200 is above both 160 and 150; (200, 150, 90) fails, as 200 is not above 210.
  const int o1 = channel == 'r' ? p.g : p.r, o2 = channel == 'b' ? p.g : p.b;
  if (c > o1 + margin && c > o2 + margin) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << p.r << "," << p.g << "," << p.b << ") not " << channel
                                       << "-dominant";
}

}  // namespace

TEST_F(SdlHostRender, BoxColoursAppearWhereTheCameraProjectsThem) {
  BuildScene();
  host->RunFrames(2);
  Draw("render_scene.png");
  EXPECT_GT(host->render()->backend().lastInstances(), 6);
  // Top faces of the boxes, lit from above.
  EXPECT_TRUE(Dominant(PixelAt({-2.5f, 1.f, 2.f}), 'r', 60));
  EXPECT_TRUE(Dominant(PixelAt({0.f, 1.f, 4.5f}), 'g', 50));
  EXPECT_TRUE(Dominant(PixelAt({2.5f, 1.f, 2.f}), 'b', 50));
  // The figure's yellow shirt: red and green well above blue.
  const Rgb shirt = PixelAt({0.f, 0.6f * 1.6f, 0.5f});
  EXPECT_GT(shirt.r, shirt.b + 60);
  EXPECT_GT(shirt.g, shirt.b + 40);
  // The far box is magenta (through some fog), the top of the picture sky blue.
  const Rgb far = PixelAt({0.f, 1.f, 22.f});
  EXPECT_GT(far.r, far.g + 25);
  EXPECT_GT(far.b, far.g + 25);
  // Rows count from the bottom, so height - 3 lies just under the top edge.
  const Rgb sky = Pixel(Screen::width() / 2, Screen::height() - 3);
  EXPECT_GT(sky.b, sky.r);
}

// The idle limit is counted in frames; in a small window they are quick to draw.
class SdlHostRenderSmall : public SdlHostRender {
 protected:
  void ConfigureWindow(SdlHostOptions& options) override {
    // A quarter of 540 by 960 each way: the same shape, so the camera sees the same scene with a
    // sixteenth of the pixels.
    options.width = 135;
    options.height = 240;
  }
};

TEST_F(SdlHostRenderSmall, AMeshLeftUndrawnUntilItsCopyIsDroppedDrawsAgain) {
  BuildScene();
  // Its own mesh, so nothing else keeps the GPU copy in use while it is hidden;
  // a tall one, so drawing it with another mesh's buffers leaves its top empty.
  GameObject& own = Box("Own", {-2.5f, 1.5f, 7.f}, Vec3::one, {0.90f, 0.22f, 0.20f, 1.f});
  // Three units tall around y 1.5, so it reaches from 0 to 3. A box of size 1 drawn here by
  // mistake would end at y 2 and leave the sampled point at y 3 empty.
  own.GetComponent<MeshRenderer>()->SetMesh(Mesh::CreateBox({1.f, 3.f, 1.f}));
  auto* gl = dynamic_cast<GlRenderBackend*>(&host->render()->backend());
  ASSERT_NE(gl, nullptr);
  const Vector3 top{-2.5f, 3.f, 7.f};
  host->RunFrames(2);
  Draw("render_own_mesh.png");
  ASSERT_TRUE(Dominant(PixelAt(top), 'r', 60));
  // Counted after a draw, so this box's own mesh is among them.
  const std::size_t held = gl->meshesOnGpu();

  own.SetActive(false);
  Draw("render_own_mesh_hidden.png");
  EXPECT_FALSE(Dominant(PixelAt(top), 'r', 60));  // the pixel is this box's
  host->RunFrames(760);                           // past the idle limit and the next sweep
  // Exactly one copy goes: the other meshes were drawn throughout and must stay.
  EXPECT_EQ(gl->meshesOnGpu(), held - 1);

  own.SetActive(true);
  Draw("render_own_mesh_again.png");
  // The count shows that the mesh was uploaded again, and the colour at its top that it is drawn
  // from its own buffers.
  EXPECT_EQ(gl->meshesOnGpu(), held);
  EXPECT_TRUE(Dominant(PixelAt(top), 'r', 60));
}

TEST_F(SdlHostRender, TheBendLowersFarObjects) {
  BuildScene();
  // Red and blue must both stand 25 above green. The margin is low because fog pales the far box.
  auto magenta = [](const Rgb& p) { return p.r > p.g + 25 && p.b > p.g + 25; };
  const Vector3 farTop{0.f, 2.f, 22.f};
  const Vector3 flat = camera->WorldToScreenPoint(farTop);
  host->RunFrames(1);
  Draw("render_scene_flat.png");
  // Four pixels below the projected point, since y grows upwards, to land on the box and not on
  // its edge against the background.
  const Rgb before = Pixel(static_cast<int>(flat.x), static_cast<int>(flat.y) - 4);
  // Without this the later check that the old place is no longer magenta would prove nothing.
  ASSERT_TRUE(magenta(before)) << "(" << before.r << "," << before.g << "," << before.b << ")";

  WorldBendParams bend;
  bend.pivot = {0.f, 0.f, 0.f};
  bend.strength = 0.004f;
  WorldBend::Set(bend);
  Draw("render_scene_bent.png");
  // The bend is applied by hand before projecting, with the same parameters the drawing uses, to
  // find where the box's top should now appear.
  const Vector3 bent = camera->WorldToScreenPoint(WorldBend::BendPoint(bend, farTop));
  // Keeps the two sampled places well apart, so finding the box at one and not at the other means
  // that it moved.
  ASSERT_LT(bent.y, flat.y - 20.f) << "the bend should move the far box down the screen";
  const Rgb atBent = Pixel(static_cast<int>(bent.x), static_cast<int>(bent.y) - 4);
  EXPECT_TRUE(magenta(atBent)) << "(" << atBent.r << "," << atBent.g << "," << atBent.b << ")";
  const Rgb atFlat = Pixel(static_cast<int>(flat.x), static_cast<int>(flat.y) - 4);
  EXPECT_FALSE(magenta(atFlat)) << "still at the unbent place: (" << atFlat.r << "," << atFlat.g << "," << atFlat.b
                                << ")";
  // The near boxes barely move: the drop grows with the squared distance.
  EXPECT_TRUE(Dominant(PixelAt(WorldBend::BendPoint(bend, {-2.5f, 1.f, 2.f})), 'r', 60));
  auto* far = engine->scene().Find("Far")->GetComponent<MeshRenderer>();
  // The bend must not make the cull drop the box while it is still on screen.
  EXPECT_TRUE(far->isVisible());
}

TEST_F(SdlHostRender, TextAndButtonDrawOverTheScene) {
  BuildScene();
  Scene& scene = engine->scene();
  GameObject& canvasGo = scene.CreateGameObject("Canvas");
  canvasGo.AddComponent<Canvas>();
  // Hangs each widget under the canvas; size and position are in canvas units, while the checks
  // below use WorldRect for pixels.
  auto widget = [&](const char* name, Vector2 size, Vector2 at) -> RectTransform& {
    GameObject& go = scene.CreateGameObject(name, &canvasGo.transform());
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    return rt;
  };
  auto& panel = widget("Panel", {900, 260}, {0, 500}).gameObject().AddComponent<Image>();
  panel.SetColor({0.08f, 0.08f, 0.12f, 1.f});
  // Shares the panel's centre and is 40 units smaller each way, so 20 units of panel surround it
  // and the counted area holds nothing but glyphs and panel.
  auto& labelRect = widget("Label", {860, 220}, {0, 500});
  auto& label = labelRect.gameObject().AddComponent<Text>();
  label.SetFontSize(120.f);
  label.SetBold(true);
  label.SetAlignment(TextAnchor::MiddleCenter);
  label.SetColor(Colors::white);
  label.SetText("DASHERS");
  auto& buttonRect = widget("Play", {600, 200}, {0, -600});
  auto& buttonImage = buttonRect.gameObject().AddComponent<Image>();
  buttonImage.SetColor({0.15f, 0.75f, 0.30f, 1.f});
  buttonRect.gameObject().AddComponent<Button>();

  host->RunFrames(2);
  Draw("render_ui.png");

  // Counts near-white and near-black samples, taking every second pixel each way and keeping 2
  // pixels off the edges. A rect at x 100 with width 50 is sampled from 102 to 146. Softened glyph
  // edges fall between the limits and count as neither.
  auto countBright = [&](const Rect& r) {
    int bright = 0, dark = 0;
    for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.y + r.height) - 2; y += 2)
      for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.x + r.width) - 2; x += 2) {
        Rgb p = Pixel(x, y);
        if (p.r > 200 && p.g > 200 && p.b > 200) ++bright;
        // The panel's colour comes to about (20, 20, 31) in bytes, under these limits.
        if (p.r < 40 && p.g < 40 && p.b < 50) ++dark;
      }
    return std::pair<int, int>{bright, dark};
  };
  // The label's glyphs are white on the dark panel: both must be plentiful.
  auto [bright, dark] = countBright(labelRect.WorldRect());
  EXPECT_GT(bright, 300) << "text pixels";
  EXPECT_GT(dark, 300) << "panel pixels around the glyphs";
  const Rect b = buttonRect.WorldRect();
  // The button's green is about 191 and its next channel, blue, about 77, so a margin of 60 leaves
  // room for rounding.
  EXPECT_TRUE(Dominant(Pixel(static_cast<int>(b.center().x), static_cast<int>(b.center().y)), 'g', 60));

  label.SetText("");
  Draw("render_ui_empty.png");
  // The same area without text has no white left, which also shows that the bright pixels counted
  // before were the glyphs'.
  EXPECT_EQ(countBright(labelRect.WorldRect()).first, 0) << "no text, no white pixels";
}

// Every subsystem the host started stops with it (controllers too): nothing
// of SDL's, no display connection nor GL screen, is left running to the exit.
TEST_F(SdlHostRender, TheLastHostToCloseStopsSdl) {
  // Video must be running first, or the zero below would say nothing about the host's closing.
  ASSERT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  // Closes the host inside the test, so SDL can be asked afterwards; the mask that comes back has
  // a bit for each subsystem still running.
  host.reset();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}
