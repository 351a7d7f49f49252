// The game scene with the autopiloted player and the matchmaker's bots in a
// hidden window: the picture after five seconds shows the player's tower and
// the ground where the camera (and the world bend) put them, and once warm a
// drawn frame allocates nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/AppScene.h"
#include "app/Autopilot.h"
#include "content/DasherTemplates.h"
#include "content/GameScene.h"
#include "contracts/Skin.h"
#include "dashers/Dasher.h"
#include "looks/GroundThemeSetter.h"
#include "platform/app/Application.h"
#include "platform/bend/WorldBendController.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderService.h"
#include "support/AllocationCounter.h"
#include "support/WindowFixture.h"

namespace {

using TestSupport::Rgb;

class GameWindow : public TestSupport::WindowFixture {
 protected:
  // The portrait shape at a sixteenth of the pixels: what the camera shows is the same.
  void ConfigureWindow(Platform::SdlHostOptions& options) override {
    options.width = 135;
    options.height = 240;
  }
  void SetUp() override {
    PrepareGame("game-window-data", 5);
    WindowFixture::SetUp();
  }
  void BuildFirstScene(Platform::Scene& scene) override { app = App::BuildAppScene(scene, true); }
  Dashers::Dasher* Player() const { return app.autopilot ? app.autopilot->player() : nullptr; }

  App::AppScene app;
};

TEST_F(GameWindow, PlayersTowerAndGroundAreWhereTheCameraPutsThem) {
  host->RunFrames(300);  // 5 s
  Dashers::Dasher* player = Player();
  ASSERT_NE(player, nullptr);
  // Skins are dealt at random: dress the player in red for the picture.
  const Skins::Data::Skin red("red", Platform::Color(0.86f, 0.12f, 0.16f, 1.f));
  player->SetSkin(&red);
  host->RunFrame(1.f / 60.f);
  ASSERT_NO_FATAL_FAILURE(CaptureArtifact("game_autoplay_5s.png"));
  camera = Platform::Camera::main();
  ASSERT_NE(camera, nullptr);

  // The tower is the player's red: its middle tile, seen from the camera.
  const float towerHeight = static_cast<float>(player->TowerSize()) * Content::DasherTemplates::Assets().tileHeight;
  ASSERT_GT(player->TowerSize(), 3) << "the autopilot should have eaten something in 5 s";
  const Platform::Vector3 base = player->transform().position();
  // The joystick's handle may cover a point of it: one red point of three is enough.
  int redPoints = 0;
  std::string seen;
  for (float share : {0.3f, 0.55f, 0.85f}) {
    const Rgb tower = BentWorldPixelAt(base + Platform::Vector3(0.f, towerHeight * share, 0.f));
    redPoints += tower.r > tower.g + 60 && tower.r > tower.b + 60;
    seen += " (" + std::to_string(tower.r) + "," + std::to_string(tower.g) + "," + std::to_string(tower.b) + ")";
  }
  EXPECT_GE(redPoints, 1) << seen;
  // Ground a few units in front of the player (towards the camera's view):
  // green grass unless something stands there, so try a few spots.
  int green = 0;
  for (float dx : {-4.f, 4.f, -6.f, 6.f})  // 7 units aside reach the portrait window's edges
    for (float dz : {6.f, 9.f}) {
      const Rgb g = BentWorldPixelAt(base + Platform::Vector3(dx, 0.f, dz));
      green += (g.g > g.r + 15 && g.g > g.b + 15) ? 1 : 0;
    }
  EXPECT_GE(green, 4) << "the ground should show around the player";

  // Where: the ground's checkered cells (on the unbent plane) fall where the
  // camera and the bend put them. Of two neighbouring cells, the one the
  // checker marks is drawn nearer the pattern's colour; a misplaced or
  // missing ground gets that wrong about as often as right.
  auto* setter = engine->scene().FindObjectOfType<Themes::GroundThemeSetter>();
  ASSERT_TRUE(setter && setter->_renderer && setter->_renderer->sharedMaterial());
  const Platform::Material& ground = *setter->_renderer->sharedMaterial();
  const float cell = ground.GetFloat("_PatternScale", 0.f);
  ASSERT_GT(cell, 0.5f);
  const Platform::Color pattern = ground.GetColor("_PatternColor", ground.color()), plain = ground.color();
  Platform::Vector3 toPattern(pattern.r - plain.r, pattern.g - plain.g, pattern.b - plain.b);
  ASSERT_GT(glm::length(toPattern), 0.02f) << "the pattern shows";
  toPattern = glm::normalize(toPattern);
  // Along the way from the plain colour to the pattern's, in colour levels.
  auto towardsPattern = [&](const Rgb& p) {
    return glm::dot(toPattern,
                    Platform::Vector3(static_cast<float>(p.r), static_cast<float>(p.g), static_cast<float>(p.b)));
  };
  int right = 0, wrong = 0;
  std::string pairs;
  for (float dx : {-5.f, -3.f, 1.f, 3.f})  // and a cell's width to the right
    for (float dz : {5.f, 7.f, 9.f}) {
      // The middles of the cell under this spot and of the one beside it.
      const Platform::Vector3 at = base + Platform::Vector3(dx, 0.f, dz);
      const float i = std::floor(at.x / cell), j = std::floor(at.z / cell);
      const Platform::Vector3 a((i + 0.5f) * cell, 0.f, (j + 0.5f) * cell), b = a + Platform::Vector3(cell, 0.f, 0.f);
      const bool aMarked = static_cast<int>(std::fmod(std::fabs(i + j), 2.f)) == 1;
      const float lean = towardsPattern(BentWorldPixelAt(a)) - towardsPattern(BentWorldPixelAt(b));
      const float said = aMarked ? lean : -lean;
      if (said > 3.f) ++right;
      if (said < -3.f) ++wrong;
      pairs += " " + std::to_string(static_cast<int>(said));
    }
  EXPECT_GE(right, 8) << "of 12 neighbouring cells:" << pairs;
  EXPECT_LE(wrong, 1) << "of 12 neighbouring cells:" << pairs;
}

TEST_F(GameWindow, AWarmFrameDrawnInTheWindowAllocatesNothing) {
  // Counts what the game and the engine allocate; the GL driver's own heap is not ours.
  host->RunFrames(420);
  ASSERT_NE(Player(), nullptr);
  std::size_t allocations = 0;
  {
    TestSupport::AllocationCounter counter;
    host->RunFrames(240);
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  // And the frames did draw the match.
  EXPECT_GT(host->render()->backend().lastDrawCalls(), 10);
  EXPECT_GT(host->render()->visibleRenderers(), 20);
}

}  // namespace
