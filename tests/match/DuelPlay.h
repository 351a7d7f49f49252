#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/AppScene.h"
#include "app/Autopilot.h"
#include "content/GameScene.h"
#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "platform/app/Application.h"
#include "platform/app/RemoteConfig.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/host/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderService.h"
#include "platform/ui/Button.h"
#include "support/PrivateFolder.h"
#include "ui/screens/LobbyScreen.h"

namespace BattleTests {

using Dashers::Dasher;

enum class Outcome { Running, Won, Lost };

// A real match of the first level, headless: the bots run their trees over
// the level's navigation graph. All but one bot are taken off the board, so
// the level progress calls the duel; the player and the last bot start it
// with the same mass, 12 units apart.
class DuelPlay {
 public:
  // `remoteConfig`, when given, is the data folder's remote settings file.
  DuelPlay(unsigned seed, bool autopilot, int mass = 20, const char* remoteConfig = nullptr) : _mass(mass) {
    const auto data =
        TestSupport::PrivateFolder() / ("duel-play-" + std::to_string(seed) + (autopilot ? "-autopilot" : "-still"));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    if (remoteConfig) std::ofstream(data / Platform::RemoteConfig::FileName) << remoteConfig;
    Platform::Application::SetPersistentDataPath(data.string());
    Platform::Log::SetConsoleEnabled(false);
    engine = std::make_unique<Platform::Engine>();
    Platform::Random::InitState(seed);
    Content::GameScene::RegisterTemplates();
    engine->Boot([&](Platform::Scene& scene) { app = App::BuildAppScene(scene, autopilot); });
    // Stay on this level once the match is decided.
    if (app.autopilot) app.autopilot->screens.pressResultButtons = false;
    lobby = engine->scene().FindObjectOfType<UI::Screens::LobbyScreen>();
    render = std::make_unique<Platform::RenderService>(std::make_unique<Platform::NullRenderBackend>());
    engine->AddService(render.get());
    auto& spy = engine->scene().CreateGameObject("Spy");
    Data::Hub::LevelWin
        .Subscribe([this](const Data::Gameplay::WinLevelData&) {
          outcome = Outcome::Won;
          endedAt = Platform::Time::time();
        })
        .AddTo(spy);
    Data::Hub::GameOver
        .Subscribe([this](const Data::Gameplay::GameOverData&) {
          outcome = Outcome::Lost;
          endedAt = Platform::Time::time();
        })
        .AddTo(spy);
    Data::Hub::BattleStarted
        .Subscribe([this] {
          ++battles;
          battleStartedAt = Platform::Time::time();
        })
        .AddTo(spy);
    Data::Hub::GameStarted.Subscribe([this] { started = true; }).AddTo(spy);
  }
  ~DuelPlay() {
    engine->RemoveService(render.get());
    engine.reset();
    Platform::Log::SetConsoleEnabled(true);
  }

  void Frames(int n) {
    for (int i = 0; i < n && outcome == Outcome::Running; ++i) {
      engine->Frame(1.f / 60.f);
      // A second in the lobby, then Play, as a player would press it.
      if (!started && ++lobbyFrames >= 60 && lobby && lobby->visible()) lobby->_loadLevelBtn->Press();
    }
  }

  // Plays into the match, leaves one bot and runs the duel for at most
  // `seconds` of game time.
  Outcome Duel(float seconds) {
    std::vector<Dasher*> bots;
    for (int frame = 0; frame < 600 && (!started || !player); ++frame) {
      Frames(1);
      if (!started) continue;  // a look through the whole scene is dear; the lobby has no match to find
      std::vector<Dasher*> all;
      engine->scene().FindObjectsOfType(all);
      bots.clear();
      player = nullptr;
      for (Dasher* d : all)
        if (d->IsCommissioned()) (d->IsControlledByPlayer() ? player : bots.emplace_back(d)) = d;
    }
    if (!player || bots.size() < 2) return Outcome::Running;
    opponent = bots.back();
    player->SetScoreValue(_mass);
    opponent->SetScoreValue(_mass);
    opponent->Transform().SetPosition(player->Position() + Platform::Vector3(12.f, 0.f, 0.f));
    for (std::size_t i = 0; i + 1 < bots.size(); ++i) bots[i]->Consume();
    Frames(static_cast<int>(seconds * 60.f));
    return outcome;
  }

  std::unique_ptr<Platform::Engine> engine;
  std::unique_ptr<Platform::RenderService> render;
  App::AppScene app;
  Dasher* player = nullptr;
  Dasher* opponent = nullptr;
  Outcome outcome = Outcome::Running;
  int battles = 0;
  // Game times of the duel's start and of the match's end.
  float battleStartedAt = 0.f;
  float endedAt = 0.f;
  bool started = false;
  UI::Screens::LobbyScreen* lobby = nullptr;
  int lobbyFrames = 0;

 private:
  int _mass;
};

}  // namespace BattleTests
