/*
 * Takes a LobbyStandIn through matches and compares the signals seen on the hub with the expected
 * sequence. The fixture appends one word per signal to a shared list, so the tests check order as
 * well as occurrence. Each test loads a level, then looks shortly before and shortly after the
 * expected moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LobbyStandIn.h"
#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "platform/core/GameObject.h"
#include "support/MatchWorld.h"

namespace {

using Data::Hub;

// The lobby stand-in with the match components: when it starts a match and
// when it goes back to the lobby.
class LobbyStandInTest : public TestSupport::MatchWorld {
 protected:
  LobbyStandInTest() {
    lobby = &Make("Lobby").AddComponent<App::LobbyStandIn>();
    subs.push_back(Hub::GameStarted.Subscribe([this] { events.push_back("start"); }));
    subs.push_back(Hub::RequestLobbyTransition.Subscribe([this] { events.push_back("lobby"); }));
    subs.push_back(Hub::TrackLevelLeave.Subscribe([this](const auto&) { events.push_back("leave"); }));
    SetBotsCount(1);
  }
  App::LobbyStandIn* lobby = nullptr;
  std::vector<std::string> events;
  // Declared after events, so destroyed before the list the handlers append to.
  std::vector<Platform::Subscription> subs;
};

TEST_F(LobbyStandInTest, TheMatchStartsOneSecondAfterTheLevelIsUp) {
  LoadLevel();
  Seconds(0.95f);
  EXPECT_TRUE(events.empty());
  Seconds(0.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"start"}));
}

TEST_F(LobbyStandInTest, AResultLeadsBackToTheLobbyOnceItsScreenWouldHaveOpened) {
  struct Case {
    const char* what;
    bool win;
    // Seconds from Consume to the lobby request: 2.5 for the win, 1 + 1 = 2 for the fail.
    float screenDelay;
  } cases[] = {{"win", true, 2.5f}, {"fail (after its one-second grace)", false, 1.f + 1.f}};
  for (const Case& c : cases) {
    events.clear();
    LoadLevel();
    Seconds(1.1f);
    ASSERT_EQ(events, (std::vector<std::string>{"start"})) << c.what;
    (c.win ? Bots().front() : Player())->Consume();
    Seconds(c.screenDelay - 0.1f);
    EXPECT_EQ(events.size(), 1u) << c.what;
    Seconds(0.2f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "lobby"})) << c.what;
    // The fixture is shared by both cases, so the level is taken down before the next LoadLevel.
    Teardown();
  }
}

TEST_F(LobbyStandInTest, AMatchPastItsTimeLimitIsLeft) {
  lobby->matchTimeLimit = 5.f;
  LoadLevel();
  // The limit runs from the start at about 1 s, so it ends near 6 s: 5.9 s is still inside, 6.2 s
  // is past it.
  Seconds(1.1f + 4.8f);
  EXPECT_EQ(events, (std::vector<std::string>{"start"}));
  Seconds(0.3f);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "leave", "lobby"}));  // the leave is recorded as the request is handled
}

}  // namespace
