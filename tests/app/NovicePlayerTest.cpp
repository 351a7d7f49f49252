#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ai/AIControlledDasher.h"
#include "app/Autopilot.h"
#include "app/autopilot/NovicePlayer.h"
#include "app/autopilot/PlayerModel.h"
#include "dashers/Dasher.h"
#include "food/Food.h"
#include "levels/LevelCenter.h"
#include "match/BattleController.h"
#include "match/Gun.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "spawners/FoodSpawner.h"
#include "support/MatchRun.h"

namespace {

using Platform::Vector3;

float Degrees(const Vector3& a, const Vector3& b) {
  const float c = glm::dot(Platform::SafeNormalize(a), Platform::SafeNormalize(b));
  return std::acos(std::fmax(-1.f, std::fmin(1.f, c))) * 57.29578f;
}

// A match played by the novice, with the world around its dasher under the
// test's hand: no food in sight unless the test puts some there, the bots
// standing still where the test puts them.
class NoviceWorld {
 public:
  explicit NoviceWorld(const std::string& name)
      : run(std::string(DASHERS_BINARY_DIR "/artifacts/novice-") + name, 11, 3, true), pilot(*run.app().autopilot) {
    pilot.model = App::PlayerModel::Novice;
    run.Frames(90);  // Play, and half a second of the match
    player = run.Player();
    bots = run.Bots();
  }

  // Food and bots to the far side of the wrapping level, and a fresh look
  // at an empty screen: the novice picks a heading to wander along and acts
  // on it a reaction time later.
  void Clear() {
    // The far side of the wrapping level, inside it.
    const float size = Levels::LevelCenter::LevelSize(), half = size * 0.5f;
    const Vector3 c = Levels::LevelCenter::Pos();
    auto wrap = [&](float v, float mid) {
      return mid + std::fmod(std::fmod(v - mid + half, size) + size, size) - half;
    };
    const Vector3 opposite = player->Position() + Vector3(half, 0.f, half);
    far = Vector3(wrap(opposite.x, c.x), player->Position().y, wrap(opposite.z, c.z));
    if (auto* spawner = run.engine().scene().FindObjectOfType<Spawners::FoodSpawner>()) spawner->SetEnabled(false);
    foods.clear();
    run.engine().scene().FindObjectsOfType(foods);
    for (Foods::Food* f : foods)
      if (f->CanBeConsumed()) f->Transform().SetPosition(far);
    // Apart and equal, so that none eats another and starts the duel.
    for (std::size_t i = 0; i < bots.size(); ++i) {
      Dashers::Dasher* bot = bots[i];
      if (auto* brain = dynamic_cast<AI::AIControlledDasher*>(bot->_ai)) brain->SetEnabled(false);
      bot->StopMovement();
      bot->SetScoreValue(2);
      const Vector3 at = far + Vector3(4.f * static_cast<float>(i + 1), 0.f, 0.f);
      bot->Transform().SetPosition(Vector3(wrap(at.x, c.x), at.y, at.z));
    }
    pilot.novice.Reset(7);
    Frames(30);
    // Every bot still in: no duel takes the steering over.
    ASSERT_FALSE(Battle::BattleController::GunOf(*player)->FireEnabled());
  }

  // Frames during which `what` keeps its place beside the player (as if it ran along).
  void Frames(int n, Platform::Transform* what = nullptr, const Vector3& offset = Vector3(0.f)) {
    for (int i = 0; i < n; ++i) {
      if (what) {
        what->SetPosition(player->Position() + offset);
        what->SetForward(-Platform::SafeNormalize(offset));  // facing the player
      }
      run.Frames(1);
    }
  }

  // The nearest distance along `direction` from the player at which a point is off the screen.
  float OffScreenAlong(const Vector3& direction) const {
    for (float d = 1.f; d < 30.f; d += 0.25f)
      if (!App::NovicePlayer::OnScreen(player->Position() + direction * d)) return d;
    return 30.f;
  }

  TestSupport::MatchRun run;
  App::Autopilot& pilot;
  Dashers::Dasher* player = nullptr;
  std::vector<Dashers::Dasher*> bots;
  std::vector<Foods::Food*> foods;
  Vector3 far{0.f};
};

TEST(PlayerModelTest, NamesParseToTheirModelsAndNothingElseDoes) {
  struct Case {
    const char* name;
    std::optional<App::PlayerModel> model;
  } cases[] = {{"skilled", App::PlayerModel::Skilled},
               {"novice", App::PlayerModel::Novice},
               {"idle", App::PlayerModel::Idle},
               {"Novice", std::nullopt},
               {"", std::nullopt},
               {"novice ", std::nullopt},
               {"expert", std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(App::ParsePlayerModel(c.name), c.model) << '"' << c.name << '"';
    if (c.model) {
      EXPECT_STREQ(App::NameOf(*c.model), c.name);
    }
  }
}

// A bigger dasher comes into view right where the novice is running: it
// keeps running at it for a reaction time, then turns away.
TEST(NovicePlayerTest, ItRunsFromABiggerDasherItSeesOnlyAReactionTimeLater) {
  NoviceWorld w("flee");
  ASSERT_NE(w.player, nullptr);
  ASSERT_EQ(w.bots.size(), 3u);
  w.player->SetScoreValue(5);
  w.Clear();
  const Vector3 heading = w.pilot.steering();
  const Vector3 offset = heading * 3.f;
  ASSERT_TRUE(App::NovicePlayer::OnScreen(w.player->Position() + offset));
  w.bots[0]->SetScoreValue(40);
  const App::NovicePlayer& novice = w.pilot.novice;
  const int reactionFrames = static_cast<int>(std::lround(novice.reactionSeconds * 60.f));
  for (int i = 1; i < reactionFrames; ++i) {
    w.Frames(1, &w.bots[0]->Transform(), offset);
    ASSERT_LT(Degrees(w.pilot.steering(), offset), 2.f * novice.aimErrorDegrees + 1.f)
        << "after " << i << " frames it has not reacted yet";
  }
  w.Frames(static_cast<int>(std::lround(novice.lookSeconds * 60.f)) + 2, &w.bots[0]->Transform(), offset);
  EXPECT_GT(Degrees(w.pilot.steering(), offset), 90.f) << "a reaction time and a look later it runs away";
}

// What is on the screen moves the novice, what is off it does not: it runs
// for food and from bigger dashers it sees, and neither hunts nor flees what
// only the arrows at the edges show.
TEST(NovicePlayerTest, ItChasesAndFleesWhatIsOnTheScreenOnly) {
  NoviceWorld w("screen");
  ASSERT_NE(w.player, nullptr);
  w.player->SetScoreValue(5);
  struct Case {
    bool dasher;  // a bigger dasher coming at the player, else a bite of food
    bool onScreen;
  } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dasher ? "bigger dasher" : "food") + (c.onScreen ? " on screen" : " off screen"));
    w.Clear();
    ASSERT_FALSE(w.foods.empty());
    const Vector3 heading = w.pilot.steering();
    // Square to the way it runs, so that both a chase and a flight show.
    Vector3 side = Vector3(heading.z, 0.f, -heading.x);
    if (w.OffScreenAlong(-side) < w.OffScreenAlong(side)) side = -side;
    const float edge = w.OffScreenAlong(side);
    const float d = c.onScreen ? 2.5f : edge + 0.5f;
    if (c.onScreen) {
      ASSERT_LT(d, edge);
    }
    // Off the screen yet near enough to be fled if it were seen.
    if (c.dasher) {
      ASSERT_LT(d, w.pilot.novice.comingRadius);
    }
    Platform::Transform* what = nullptr;
    if (c.dasher) {
      w.bots[0]->SetScoreValue(40);
      what = &w.bots[0]->Transform();
    } else {
      what = &w.foods.front()->Transform();
      ASSERT_TRUE(w.foods.front()->CanBeConsumed());
    }
    if (c.dasher || !c.onScreen) {
      // It runs along, at its place beside the player.
      w.Frames(45, what, side * d);
    } else {
      // A bite lies where it is.
      what->SetPosition(w.player->Position() + side * d);
      w.Frames(27);
      ASSERT_TRUE(w.foods.front()->CanBeConsumed()) << "not reached yet";
    }
    const Vector3 to = what->position() - w.player->Position();
    const float off = Degrees(w.pilot.steering(), Vector3(to.x, 0.f, to.z));
    if (!c.onScreen) {
      EXPECT_LT(Degrees(w.pilot.steering(), heading), 2.f * w.pilot.novice.aimErrorDegrees + 1.f)
          << "it keeps its heading";
    } else if (c.dasher) {
      EXPECT_GT(off, 110.f) << "it runs away";
    } else {
      // Its error, and what a frame's run turns the way to a bite this near.
      EXPECT_LT(off, w.pilot.novice.aimErrorDegrees + 10.f) << "it runs for the bite";
    }
    what->SetPosition(w.far);
  }
}

// With nothing in view it runs one heading at a time, yet its finger is off
// by a little that changes from one reaction time to the next, never by more
// than its error either way.
TEST(NovicePlayerTest, ItsFingerIsOffByAnErrorThatDriftsWithinItsBound) {
  NoviceWorld w("finger");
  ASSERT_NE(w.player, nullptr);
  w.Clear();
  const App::NovicePlayer& novice = w.pilot.novice;
  const int period = static_cast<int>(std::lround(novice.reactionSeconds * 60.f));
  // Within one wandering spell the heading it means stays the same.
  const int samples = static_cast<int>(novice.wanderTurnSeconds / novice.reactionSeconds) - 3;
  ASSERT_GE(samples, 4);
  std::vector<Vector3> seen{w.pilot.steering()};
  for (int i = 0; i < samples; ++i) {
    w.Frames(period);
    seen.push_back(w.pilot.steering());
  }
  float widest = 0.f;
  for (const Vector3& a : seen)
    for (const Vector3& b : seen) widest = std::fmax(widest, Degrees(a, b));
  EXPECT_GT(widest, 2.f) << "the hand is not exact";
  EXPECT_LE(widest, 2.f * novice.aimErrorDegrees + 0.5f) << "nor off by more than its error";
}

}  // namespace
