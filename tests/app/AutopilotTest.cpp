#include <gtest/gtest.h>

#include <vector>

#include "app/Autopilot.h"
#include "dashers/Dasher.h"
#include "food/Food.h"
#include "levels/LevelCenter.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "support/MatchRun.h"

namespace {

using Platform::Vector3;

// Where the autopilot should run to reach the nearest bot the player can eat,
// across the edges too.
Vector3 TowardsNearestEdible(Dashers::Dasher& player, const std::vector<Dashers::Dasher*>& bots) {
  const Vector3 me = player.Position();
  Vector3 best{0.f};
  float nearest = 1e9f;
  for (Dashers::Dasher* bot : bots) {
    if (!player.CanConsume(bot)) continue;
    Vector3 to = bot->GetNearestAvatarFor(me).position() - me;
    to.y = 0.f;
    if (glm::length(to) < nearest) {
      nearest = glm::length(to);
      best = glm::normalize(to);
    }
  }
  return best;
}

// Food gives nothing at the mass limit, so the autopilot goes after the
// nearest bot it can eat, far out of its sight, the way a player follows the
// arrows at the screen's edges; below the limit the food around it comes first.
TEST(AutopilotTest, AtTheMassLimitItHuntsTheNearestBotItCanEat) {
  TestSupport::MatchRun run(DASHERS_BINARY_DIR "/artifacts/autopilot-hunt", 3, 3, true);
  run.Frames(120);
  Dashers::Dasher* player = run.Player();
  ASSERT_NE(player, nullptr);
  const std::vector<Dashers::Dasher*> bots = run.Bots();
  ASSERT_EQ(bots.size(), 3u);
  App::Autopilot& pilot = *run.app().autopilot;
  ASSERT_GT(pilot.sight.searchRadius, 0.f);

  // Near the middle of the level, so that no bot is nearer across an edge,
  // and beside a bite, so that below the limit there is food in sight.
  ASSERT_GT(Levels::LevelCenter::LevelSize(), 4.f * pilot.sight.searchRadius);
  std::vector<Foods::Food*> foods;
  run.engine().scene().FindObjectsOfType(foods);
  Foods::Food* bite = nullptr;
  for (Foods::Food* f : foods)
    if (f->CanBeConsumed() && (!bite || glm::distance(f->Position(), Levels::LevelCenter::Pos()) <
                                            glm::distance(bite->Position(), Levels::LevelCenter::Pos())))
      bite = f;
  ASSERT_NE(bite, nullptr);
  const Vector3 me = bite->Position() + Vector3(3.f, 0.f, 0.f);
  struct Case {
    int playerMass;
    bool hunts;
  } cases[] = {{player->_massLimit, true}, {30, false}};
  for (const Case& c : cases) {
    player->SetScoreValue(c.playerMass);
    player->Transform().SetPosition(me);
    // Two small bots beyond its search radius, and one it cannot eat.
    const float far = pilot.sight.searchRadius + 4.f;
    bots[0]->SetScoreValue(8);
    bots[0]->Transform().SetPosition(me + Vector3(0.f, 0.f, far + 5.f));
    bots[1]->SetScoreValue(8);
    bots[1]->Transform().SetPosition(me + Vector3(far, 0.f, 0.f));
    bots[2]->SetScoreValue(c.playerMass);
    bots[2]->Transform().SetPosition(me + Vector3(-far, 0.f, -far));
    run.Frames(1);
    const Vector3 hunt = TowardsNearestEdible(*player, bots);
    ASSERT_GT(glm::length(hunt), 0.5f);
    const float off = glm::length(pilot.steering() - hunt);
    if (c.hunts) {
      EXPECT_LT(off, 0.02f) << "at the mass limit it runs for the nearest small bot";
    } else {
      EXPECT_GT(off, 0.05f) << "below the limit the food in sight comes first";
    }
  }

  // Near the east edge the nearest small bot is the one whose copy stands
  // across it: the hunt runs east, through the edge, not back across the level.
  player->SetScoreValue(player->_massLimit);
  const float half = Levels::LevelCenter::LevelSize() * 0.5f;
  const float far = pilot.sight.searchRadius + 4.f;
  const Vector3 nearEdge = me + Vector3(half - 2.f, 0.f, 0.f);
  player->Transform().SetPosition(nearEdge);
  bots[0]->SetScoreValue(8);
  bots[0]->Transform().SetPosition(nearEdge + Vector3(far - 2.f * half, 0.f, 0.f));  // its copy: `far` east
  bots[1]->SetScoreValue(8);
  bots[1]->Transform().SetPosition(nearEdge + Vector3(0.f, 0.f, far + 5.f));
  bots[2]->SetScoreValue(player->_massLimit);
  bots[2]->Transform().SetPosition(me + Vector3(0.f, 0.f, -half * 0.5f));
  run.Frames(2);  // the copies follow their dashers in the first frame
  EXPECT_LT(glm::length(pilot.steering() - Vector3(1.f, 0.f, 0.f)), 0.02f) << "east, through the edge";
}

}  // namespace
