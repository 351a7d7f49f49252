// Draws a dasher with a 30-tile tower by the east edge of a 40-unit arena in
// a hidden window (a private Xvfb when no display is around), saves the
// picture, and checks that the tower and its copy across the west edge show,
// and that a tower out of view adds nothing to the draw list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "closed_space/Layers.h"
#include "closed_space/RealDasher.h"
#include "content/DasherTemplates.h"
#include "contracts/Skin.h"
#include "dashers/Dasher.h"
#include "dashers/tower/TiledTower.h"
#include "framework/pooling/GenericPooler.h"
#include "framework/pooling/PoolingExt.h"
#include "platform/app/Screen.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderGroup.h"
#include "platform/render/RenderService.h"
#include "support/WindowFixture.h"

using Platform::Vector3;
using TestSupport::Rgb;

namespace {

class TowerRender : public TestSupport::WindowFixture {
 protected:
  void ConfigureWindow(Platform::SdlHostOptions& o) override {
    // Wide enough for both edges, at a sixteenth of 960x540's pixels: the camera shows the same.
    o.width = 240;
    o.height = 135;
  }

  static std::string AssetPath() { return std::string(DASHERS_SOURCE_DIR) + "/assets/dashers/dasher.json"; }

  // The arena with its floors, the camera over the east half and a red
  // 30-tile tower by the east edge (its copy lies across the west edge).
  Dashers::Dasher* BuildEdgeScene() {
    Platform::Scene& scene = engine->scene();
    Content::DasherTemplates::Register(AssetPath());
    scene.CreateGameObject("Pooler").AddComponent<Pooling::GenericPooler>();
    ClosedSpace::Layers::ApplyCollisionMatrix();
    Content::DasherTemplates::BuildArenaWrap(scene.CreateGameObject("Arena"), size);

    // The arena's floor, and a darker floor beyond its edges.
    auto& outer = scene.CreateGameObject("Outside").AddComponent<Platform::MeshRenderer>();
    outer.SetMesh(Platform::Mesh::CreatePlane(160.f, 40));
    outer.SetSharedMaterial(Platform::Material::CreateGround({0.30f, 0.36f, 0.42f, 1.f}, {0.28f, 0.34f, 0.40f, 1.f}));
    outer.transform().SetPosition(Vector3(0.f, -0.02f, 0.f));
    auto& floor = scene.CreateGameObject("Floor").AddComponent<Platform::MeshRenderer>();
    floor.SetMesh(Platform::Mesh::CreatePlane(size, 20));
    floor.SetSharedMaterial(Platform::Material::CreateGround());

    auto& camGo = scene.CreateGameObject("Camera");
    camGo.SetTag("MainCamera");
    camera = &camGo.AddComponent<Platform::Camera>();
    camera->SetFieldOfView(62.f);
    camGo.transform().SetPosition({0.f, 20.f, -17.f});
    camGo.transform().LookAt({0.f, 0.f, 6.f});

    const Platform::Template* t = Platform::TemplateLibrary::Find(Content::DasherTemplateNames::BotDasher);
    auto* dasher = Pooling::PoolingExt::Pool<Dashers::Dasher>(t, Vector3(18.f, 0.f, 4.f));
    dasher->Init(1, t, "Tower", &skin);
    dasher->SetScoreValue(30);
    dasher->transform().SetForward(Vector3(1.f, 0.f, 0.f));
    dasher->ToggleCrown(true);
    host->RunFrames(90);
    EXPECT_EQ(dasher->TowerSize(), 30);
    return dasher;
  }

  const float size = 40.f;
  Skins::Data::Skin skin{"tower", Platform::Color(0.92f, 0.18f, 0.16f, 1.f)};
};

::testing::AssertionResult Reddish(const Rgb& p) {
  if (p.r > p.g + 40 && p.r > p.b + 40) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << p.r << "," << p.g << "," << p.b << ") is not the tower's red";
}

}  // namespace

TEST_F(TowerRender, ThirtyTileTowerByTheEdgeAndItsCopyAcrossIt) {
  Dashers::Dasher* dasher = BuildEdgeScene();
  ASSERT_EQ(dasher->TowerSize(), 30);
  CaptureArtifact("dasher_tower_edge.png");
  ASSERT_EQ(host->capturedWidth(), Platform::Screen::width());

  // Low, middle and high on the tower, and the same on its copy across the
  // west edge, where a dasher there would see it.
  const float h = dasher->TiledTower()->_tileHeight;
  for (float tile : {5.f, 15.f, 25.f}) {
    const Vector3 at(18.f, tile * h, 4.f);
    EXPECT_TRUE(Reddish(PixelAt(at))) << "tile " << tile;
    EXPECT_TRUE(Reddish(PixelAt(at - Vector3(size, 0.f, 0.f)))) << "copy, tile " << tile;
  }
  // And the open floor between them is not the tower's colour.
  EXPECT_FALSE(Reddish(PixelAt(Vector3(0.f, 0.f, 4.f))));
}

TEST_F(TowerRender, ATowerOutOfViewAddsNothingToTheDrawList) {
  Dashers::Dasher* dasher = BuildEdgeScene();
  auto* render = Platform::RenderService::Instance();
  ASSERT_NE(render, nullptr);
  host->RunFrame(1.f / 60.f);
  const std::size_t inView = render->drawItems();
  // Looking at the empty ground beyond the north edge: neither the tower nor
  // a copy is in view.
  camera->transform().SetPosition({0.f, 12.f, 70.f});
  camera->transform().LookAt({0.f, 0.f, 90.f});
  host->RunFrame(1.f / 60.f);
  EXPECT_FALSE(dasher->TiledTower()->_renderGroup->isVisible());
  const std::size_t away = render->drawItems();
  // Without the tower the list is just as long: nothing of it was drawn.
  dasher->gameObject().SetActive(false);
  host->RunFrame(1.f / 60.f);
  EXPECT_EQ(render->drawItems(), away);
  // In view, the 30 tiles at two places (the tower and its copy) were drawn.
  EXPECT_GE(inView, away + 60);
}
