// Draws shipped levels in two themes in a hidden window (a private Xvfb when
// no display is around), saves the pictures, and checks that the theme's
// sky and ground and the level's obstacles show.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "closed_space/Layers.h"
#include "content/DasherTemplates.h"
#include "content/GameData.h"
#include "framework/pooling/GenericPooler.h"
#include "framework/signals/Hub.h"
#include "levels/CollisionSystem.h"
#include "levels/LevelData.h"
#include "levels/LevelList.h"
#include "levels/LevelSpawner.h"
#include "looks/BackgroundSpawner.h"
#include "looks/ThemeData.h"
#include "looks/ThemeList.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "profile/PlayerProfile.h"
#include "support/WindowFixture.h"

using Platform::Vector3;
using TestSupport::Rgb;

namespace {

class LevelRender : public TestSupport::WindowFixture {
 protected:
  void ConfigureWindow(Platform::SdlHostOptions& o) override {
    o.width = 540;
    o.height = 720;
  }

  // The game's level side: pools, masks, level spawner, background.
  void Assemble() {
    Platform::Scene& scene = engine->scene();
    Content::RegisterDasherTemplates(std::string(DASHERS_SOURCE_DIR) + "/assets/dashers/dasher.json");
    ClosedSpace::Layers::ApplyCollisionMatrix();
    auto& systems = scene.CreateGameObject("Systems");
    systems.SetActive(false);
    auto& masks = systems.AddComponent<MaskUtil::CollisionSystem>();
    masks.RealZones = ClosedSpace::Layers::RealZones;
    masks.Obstacles = ClosedSpace::Layers::Obstacles;
    systems.AddComponent<Pooling::GenericPooler>();
    systems.SetActive(true);
    data = Content::LoadGameData();
    auto& pivot = scene.CreateGameObject("Background Pivot");
    auto& go = scene.CreateGameObject("Level");
    go.SetActive(false);
    auto& background = go.AddComponent<Themes::Background::BackgroundSpawner>();
    background._themeList = data->themes.get();
    background._pivot = &pivot.transform();
    levels = &go.AddComponent<Levels::LevelSpawner>();
    levels->_root = &scene.CreateGameObject("Level Root").transform();
    levels->_levelList = data->levels.get();
    levels->_themeList = data->themes.get();
    go.SetActive(true);
    auto& camGo = scene.CreateGameObject("Camera");
    camGo.SetTag("MainCamera");
    camera = &camGo.AddComponent<Platform::Camera>();
    camera->SetFieldOfView(60.f);
    camera->SetClipPlanes(0.3f, 400.f);
    // The game follows a dasher from close by; this view is far back.
    Platform::RenderSettings::SetFogDistances(120.f, 320.f);
  }

  std::unique_ptr<Content::GameData> data;
  Levels::LevelSpawner* levels = nullptr;
};

::testing::AssertionResult Near(const Rgb& p, const Platform::Color& c, int tolerance) {
  const int r = static_cast<int>(c.r * 255.f), g = static_cast<int>(c.g * 255.f), b = static_cast<int>(c.b * 255.f);
  if (std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << p.r << "," << p.g << "," << p.b << ") is far from (" << r << ","
                                       << g << "," << b << ")";
}

}  // namespace

TEST_F(LevelRender, TwoLevelsInTwoThemesShowTheirSkyGroundAndObstacles) {
  Assemble();
  struct Shot {
    int level;
    const char* theme;
  };
  for (const Shot& shot : {Shot{3, "meadow"}, Shot{10, "dusk"}}) {
    SCOPED_TRACE(shot.theme);
    Profile::PlayerProfile::SetCurrentThemeId(shot.theme);
    Profile::PlayerProfile::SetCurrentLevelIndex(shot.level);
    if (levels->CurrentLevelData() == nullptr)
      host->RunFrames(1);
    else
      Data::Hub::LoadCurrentLevel.Fire();
    const auto* theme = data->themes->GetById(shot.theme);
    ASSERT_EQ(theme->Id(), shot.theme);
    // High over the south edge, looking across the arena.
    camera->transform().SetPosition({0.f, 55.f, -62.f});
    camera->transform().LookAt({0.f, 0.f, 2.f});
    host->RunFrames(3);
    CaptureArtifact(std::string("level_") + shot.theme + ".png");

    // The top corner of the picture (rows count from the bottom) is sky near
    // the horizon, as this view looks down.
    EXPECT_TRUE(Near(Pixel(4, host->capturedHeight() - 3), theme->Skybox()->GetColor("_HorizonColor"), 90));
    // Open ground near the centre is the theme's ground (lit, so loosely).
    const Rgb ground = PixelAt(Vector3(5.f, 0.f, -24.f));
    EXPECT_TRUE(Near(ground, theme->GroundMaterial()->color(), 80));
    // A wall of the level stands out from the ground.
    const auto& records = levels->CurrentLevelData()->ElementRecords();
    auto wall = std::find_if(records.begin(), records.end(), [](const Levels::LevelElementData& r) {
      return r.Template && r.Template->name().rfind("Wall", 0) == 0;
    });
    ASSERT_NE(wall, records.end());
    const Rgb w = PixelAt(wall->Position + Vector3(0.f, 0.6f, 0.f));
    EXPECT_GT(std::abs(w.r - ground.r) + std::abs(w.g - ground.g) + std::abs(w.b - ground.b), 60);
  }
}
