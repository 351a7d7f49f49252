// The closing duel in a hidden window: the player and the last bot face each
// other with their guns' fans on the ground and their first bullets in the
// air. The picture is kept in artifacts/duel.png.
#include <gtest/gtest.h>

#include <cmath>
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
  // The portrait shape at a sixteenth of the default window's pixels: the camera shows the same.
  void ConfigureWindow(Platform::SdlHostOptions& options) override {
    options.width = 135;
    options.height = 240;
  }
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
  // Each fan tints the ground in front of its duellist's gun, not behind it:
  // the same spots drawn again once that fan is hidden (the other's stays as
  // it was). In front is off the gun's line, where the bullets fly.
  const auto turned = [](const Vector3& v, float degrees) {  // about the up axis
    const float c = std::cos(glm::radians(degrees)), s = std::sin(glm::radians(degrees));
    return Vector3(v.x * c + v.z * s, 0.f, v.z * c - v.x * s);
  };
  int shot = 0;
  for (Dashers::Dasher* d : {player, bot}) {
    SCOPED_TRACE(d == player ? "the player's fan" : "the bot's fan");
    Platform::Transform& fan = d->_gunFOVIndicator->transform();
    Vector3 ahead = fan.forward();
    ahead.y = 0.f;
    ahead = glm::normalize(ahead);
    const Vector3 front = fan.position() + turned(ahead, 35.f) * 7.f, back = fan.position() - ahead * 2.f;
    const Rgb frontWith = BentWorldPixelAt(front), backWith = BentWorldPixelAt(back);
    d->_gunFOVIndicator->SetActive(false);
    ASSERT_NO_FATAL_FAILURE(CaptureArtifact("duel_fans_hidden_" + std::to_string(++shot) + ".png"));
    const Rgb frontWithout = BentWorldPixelAt(front), backWithout = BentWorldPixelAt(back);
    const auto apart = [](const Rgb& a, const Rgb& b) {
      return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    const auto shown = [](const Rgb& a, const Rgb& b) {
      return "(" + std::to_string(a.r) + "," + std::to_string(a.g) + "," + std::to_string(a.b) + ") and (" +
             std::to_string(b.r) + "," + std::to_string(b.g) + "," + std::to_string(b.b) + ")";
    };
    EXPECT_GT(apart(frontWith, frontWithout), 30) << "in front: " << shown(frontWith, frontWithout);
    EXPECT_LT(apart(backWith, backWithout), 12) << "behind: " << shown(backWith, backWithout);
  }
}

}  // namespace
