/*
 * Plays one match of the complete game scene without a window, repeatable through its seed. The
 * constructor prepares the data folder, seeds the random numbers and registers the templates
 * before it boots the engine, then looks up the scene objects it drives. Frames steps the engine
 * and starts the match from the lobby; Bots, Player and SetMasses work on the matchmaker's table
 * as it stands at the moment of the call.
 */
#include "support/MatchRun.h"

#include <algorithm>
#include <filesystem>

#include "app/Autopilot.h"
#include "content/GameScene.h"
#include "dashers/Dasher.h"
#include "match/MatchPlayerData.h"
#include "match/Matchmaker.h"
#include "platform/app/Application.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/render/RenderBackend.h"
#include "platform/ui/Button.h"
#include "spawners/DasherSpawner.h"
#include "ui/screens/LobbyScreen.h"

namespace TestSupport {

namespace {
// Before the engine exists: it reads the data folder when it boots.
int Prepare(const std::string& dataDirectory) {
  std::filesystem::remove_all(dataDirectory);
  std::filesystem::create_directories(dataDirectory);
  Platform::Application::SetPersistentDataPath(dataDirectory);
  Platform::Log::SetConsoleEnabled(false);
  // The value carries nothing: returning one lets the call initialize _prepared, which is declared
  // ahead of _engine and so runs before it.
  return 0;
}
}  // namespace

MatchRun::MatchRun(const std::string& dataDirectory, unsigned seed, int bots, bool autopilot)
    : _prepared(Prepare(dataDirectory)) {
  Platform::Random::InitState(seed);
  Content::GameScene::RegisterTemplates();
  _botsCount._startCycle = {bots};
  _botsCount._infiniteCycle = {bots};
  _engine.Boot([&](Platform::Scene& scene) { _app = App::BuildAppScene(scene, autopilot); });
  if (_app.autopilot) _app.autopilot->screens.pressResultButtons = false;
  _lobby = _engine.scene().FindObjectOfType<UI::Screens::LobbyScreen>();
  _matchmaker = _engine.scene().FindObjectOfType<Matchmaking::Matchmaker>();
  _matchmaker->_botsCountSettings = &_botsCount;
  _spawner = _engine.scene().FindObjectOfType<Spawners::DasherSpawner>();
  _render = std::make_unique<Platform::RenderService>(std::make_unique<Platform::NullRenderBackend>());
  _engine.AddService(_render.get());
}

MatchRun::~MatchRun() {
  // _render is declared after _engine and therefore destroyed first, so the engine has to let go
  // of the service here.
  _engine.RemoveService(_render.get());
  Platform::Log::SetConsoleEnabled(true);
}

void MatchRun::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) {
    _engine.Frame(dt);
    // A second in the lobby, then Play, as a player would press it.
    if (!_started && ++_lobbyFrames >= 60 && _lobby && _lobby->visible()) {
      // The 60 counts frames, not time: one second at the default step, two at a dt of 1/30.
      // Counting goes on while the lobby is hidden, so the press then comes on the first frame
      // that shows it.
      _lobby->_loadLevelBtn->Press();
      _started = true;
    }
  }
}

std::vector<Dashers::Dasher*> MatchRun::Bots() const {
  // Sorting works on a copy, which leaves the matchmaker's own score order alone.
  std::vector<const Data::Matchmaking::MatchPlayerData*> records(_matchmaker->Players().begin(),
                                                                 _matchmaker->Players().end());
  std::vector<Dashers::Dasher*> out;
  // Ids follow the order of generation; the table is in score order.
  std::sort(records.begin(), records.end(),
            [](auto* a, auto* b) { return (a->Dasher ? a->Dasher->Id : 0) < (b->Dasher ? b->Dasher->Id : 0); });
  // Records without a dasher were sorted as id 0 and are dropped here.
  for (auto* r : records)
    if (!r->ControlledByPlayer && r->Dasher) out.push_back(r->Dasher);
  return out;
}

Dashers::Dasher* MatchRun::Player() const {
  for (auto* r : _matchmaker->Players())
    if (r->ControlledByPlayer) return r->Dasher;
  // Reached while the table is empty; a player's record without a dasher gives null as well.
  return nullptr;
}

}  // namespace TestSupport

namespace TestSupport {

void MatchRun::SetMasses(int player, int botMin, int botMax) {
  if (_matchmaker->Players().empty()) Frames(1);
  if (Dashers::Dasher* p = Player()) p->SetScoreValue(player);
  // Bots come in generation order, so a seed deals the rolls out the same way whatever the scores
  // are.
  for (Dashers::Dasher* bot : Bots()) bot->SetScoreValue(Platform::Random::Range(botMin, botMax));
}

}  // namespace TestSupport
