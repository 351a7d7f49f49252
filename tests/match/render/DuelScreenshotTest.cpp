// The closing duel in a hidden window: the player and the last bot face each
// other with their guns' fans on the ground and their first bullets in the
// air. The picture is kept in artifacts/duel.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppScene.h"
#include "content/GameScene.h"
#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "match/Bullet.h"
#include "platform/app/Application.h"
#include "platform/bend/WorldBendController.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "support/WindowFixture.h"
#include "ui/screens/LobbyScreen.h"

namespace {

using Platform::Vector3;
using TestSupport::Rgb;

class DuelWindow : public TestSupport::WindowFixture {
 protected:
  void SetUp() override {
    PrepareGame("duel-window-data", 11);
    WindowFixture::SetUp();
  }
  void BuildFirstScene(Platform::Scene& scene) override {
    app = App::BuildAppScene(scene, false);
    Data::Hub::GameStarted.Subscribe([this] { started = true; }).AddTo(scene.CreateGameObject("Spy"));
  }

  App::AppScene app;
  bool started = false;
};

TEST_F(DuelWindow, BulletsInTheAirAndTheFieldsOfViewOnTheGround) {
  for (int i = 0; i < 600 && !started; ++i) {
    host->RunFrames(1);
    if (i == 60) engine->scene().FindObjectOfType<UI::Screens::LobbyScreen>()->_loadLevelBtn->Press();
  }
  ASSERT_TRUE(started);
  std::vector<Dashers::Dasher*> dashers;
  engine->scene().FindObjectsOfType(dashers);
  Dashers::Dasher* player = nullptr;
  std::vector<Dashers::Dasher*> bots;
  for (auto* d : dashers)
    if (d->IsCommissioned()) (d->IsControlledByPlayer() ? player : bots.emplace_back(d)) = d;
  ASSERT_NE(player, nullptr);
  ASSERT_GE(bots.size(), 2u);
  Dashers::Dasher* bot = bots.back();
  // The last bot stands still for the picture.
  bot->DisableControl();

  // Face to face, about 7.6 units apart up the view, standing still.
  const Vector3 at = player->Position();
  player->SetScoreValue(14);
  bot->SetScoreValue(12);
  player->StopMovement();
  bot->StopMovement();
  const Vector3 across(3.f, 0.f, 7.f);
  player->Transform().SetForward(glm::normalize(across));
  bot->Transform().SetPosition(at + across);
  bot->Transform().SetForward(-glm::normalize(across));
  // Every other bot leaves: the level progress calls the duel.
  for (std::size_t i = 0; i + 1 < bots.size(); ++i) bots[i]->Consume();
  host->RunFrames(1);
  host->RunFrames(75);  // 1.27 s: both first shots are half-way

  std::vector<Battle::Bullet*> bullets;
  engine->scene().FindObjectsOfType(bullets);
  std::vector<Battle::Bullet*> flying;
  for (auto* b : bullets)
    if (b->IsCommissioned() && b->IsFlying()) flying.push_back(b);
  ASSERT_EQ(flying.size(), 2u);
  EXPECT_TRUE(player->_gunFOVIndicator->activeInHierarchy());
  EXPECT_TRUE(bot->_gunFOVIndicator->activeInHierarchy());

  ASSERT_NO_FATAL_FAILURE(CaptureArtifact("duel.png"));
  camera = Platform::Camera::main();
  ASSERT_NE(camera, nullptr);
  // The bullets are orange balls (one may be partly behind a figure).
  for (auto* b : flying) {
    const Vector3 w = b->transform().position();
    int orange = 0;
    for (float dx : {-0.12f, 0.f, 0.12f})
      for (float dy : {-0.12f, 0.f, 0.12f}) {
        const Rgb c = BentWorldPixelAt(w + Vector3(dx, dy, 0.f));
        orange += c.r > c.b + 80 && c.r > c.g + 40;
      }
    EXPECT_GE(orange, 2) << "bullet at " << w.x << " " << w.y << " " << w.z;
  }
  // The fans tint the ground in front of each duellist (each in its own
  // colour), not behind.
  const Vector3 p = player->Position();
  const Rgb inFront = BentWorldPixelAt(p + Vector3(-2.5f, 0.f, 2.f));
  const Rgb behind = BentWorldPixelAt(p + Vector3(-2.5f, 0.f, -4.f));
  const int tint = std::abs(inFront.r - behind.r) + std::abs(inFront.g - behind.g) + std::abs(inFront.b - behind.b);
  EXPECT_GT(tint, 30) << "(" << inFront.r << "," << inFront.g << "," << inFront.b << ") vs (" << behind.r << ","
                      << behind.g << "," << behind.b << ")";
}

}  // namespace
