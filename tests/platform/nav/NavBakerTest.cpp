#include <gtest/gtest.h>

#include <cmath>

#include "NavTestSupport.h"
#include "platform/nav/NavGraphData.h"

using namespace Platform;

namespace {

const std::string kTestArenaJson = DASHERS_SOURCE_DIR "/assets/levels/nav_test_arena.json";

class NavBakerTest : public NavTest::NavFixture {};

TEST_F(NavBakerTest, TheBuildBakedTheLevelWithThisBaker) {
  const auto built = NavTest::TestArenaBytes();
  ASSERT_FALSE(built.empty()) << "the build did not bake nav_test_arena";
  NavBakeInput input;
  std::string why;
  ASSERT_TRUE(NavBaker::ParseJson(NavTest::ReadText(kTestArenaJson), input, why)) << why;
  EXPECT_EQ(input.obstacles.size(), 7u);
  // Baking is deterministic, and the build's bytes are this input's.
  const auto again = NavTest::Bake(input);
  EXPECT_EQ(again, NavTest::Bake(input));
#ifndef __EMSCRIPTEN__
  EXPECT_EQ(again, built);
#else
  // The browser build's graphs come from the native baker; this one's float
  // results differ in the last bits, and so do its bytes.
#endif
  EXPECT_EQ(PathFinder::AddGraphs(built).size(), 1u);
}

TEST_F(NavBakerTest, TheMeshCoversTheArenaAndAMarginOfFourBeyondEveryEdge) {
  LoadTestArena();  // 40 by 40 round the origin, margin 5
  const float edge = 20.f + NavBaker::kMinMargin - 0.05f;
  const Vector3 covered[] = {{edge, 0.f, edge},   {-edge, 0.f, edge}, {edge, 0.f, -edge},
                             {-edge, 0.f, -edge}, {0.f, 0.f, edge},   {-edge, 0.f, 5.f}};
  for (const Vector3& p : covered) {
    const Vector3 n = PathFinder::GetNearest(p);
    EXPECT_LT(std::hypot(n.x - p.x, n.z - p.z), 1e-3f) << p.x << ", " << p.z << " is not on the mesh";
  }
  // Further out the mesh ends: the nearest point is pulled back inside.
  const Vector3 outside{30.f, 0.f, 0.f};
  const Vector3 n = PathFinder::GetNearest(outside);
  EXPECT_LT(n.x, 25.5f);
  EXPECT_GT(n.x, 24.f);
}

TEST_F(NavBakerTest, ObstaclesTurnScaleAndEmbedAsTheyAreDescribed) {
  // A long thin box turned 90 degrees about y lies along x; given as Euler
  // angles, as a quaternion, and embedded in a level file.
  const char* euler = R"({"arena": {"center": [0, 0, 0], "size": 30},
      "obstacles": [{"shape": "box", "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 2, 20]}]})";
  const char* quaternion = R"({"arena": {"center": [0, 0, 0], "size": 30},
      "obstacles": [{"shape": "box", "position": [0, 1, 0], "rotation": [0, 0.70710678, 0, 0.70710678],
                     "scale": [1, 2, 20]}]})";
  const char* embedded = R"({"id": "level-1", "navigation": {"arena": {"center": [0, 0, 0], "size": 30},
      "obstacles": [{"shape": "box", "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 2, 20]}]}})";
  for (const char* text : {euler, quaternion, embedded}) {
    SCOPED_TRACE(text);
    PathFinder::Reset();
    NavBakeInput input;
    std::string why;
    ASSERT_TRUE(NavBaker::ParseJson(text, input, why)) << why;
    ASSERT_EQ(PathFinder::AddGraphs(NavTest::Bake(input)).size(), 1u);
    // Blocked along x (the turned box), open along z beside it.
    EXPECT_GT(std::fabs(PathFinder::GetNearest({8.f, 0.f, 0.f}).z), 1.2f);
    EXPECT_LT(std::fabs(PathFinder::GetNearest({0.f, 0.f, 8.f}).z - 8.f), 1e-3f);
  }
}

TEST_F(NavBakerTest, ACylinderBlocksARoundFootprint) {
  NavBakeInput input;
  input.arenaSize = 30.f;
  input.obstacles.push_back({NavObstacle::Shape::Cylinder, {0.f, 1.f, 0.f}, Identity(), {6.f, 2.f, 6.f}});
  ASSERT_EQ(PathFinder::AddGraphs(NavTest::Bake(input)).size(), 1u);
  // Radius 3 plus the agent radius 1 all round, diagonals included (a box would reach 4.2 there).
  for (int i = 0; i < 8; ++i) {
    const float a = float(i) * Mathf::PI / 4.f;
    const Vector3 n = PathFinder::GetNearest({1.f * std::cos(a), 0.f, 1.f * std::sin(a)});
    const float r = std::hypot(n.x, n.z);
    EXPECT_GT(r, 3.6f) << "direction " << i;
    EXPECT_LT(r, 4.5f) << "direction " << i;
  }
}

TEST_F(NavBakerTest, BadInputIsRefusedWithAReason) {
  struct Case {
    const char* json;
    const char* why;
  };
  const Case cases[] = {
      {"not json", "not a JSON object"},
      {R"({"obstacles": []})", "missing the 'arena'"},
      {R"({"arena": {"center": [0, 0, 0]}})", "'size' must be a number"},
      {R"({"arena": {"size": -4}})", "'size' must be positive"},
      {R"({"arena": {"size": 40, "center": [0, 0]}})", "'center' must be an array of 3 numbers"},
      {R"({"arena": {"size": 40}, "margin": 3})", "'margin' must be at least"},
      {R"({"arena": {"size": 40}, "obstacles": {}})", "'obstacles' must be an array"},
      {R"({"arena": {"size": 40}, "obstacles": [{"shape": "cone"}]})", "obstacle 0: 'shape'"},
      {R"({"arena": {"size": 40}, "obstacles": [{"shape": "box"}, {"shape": "box", "position": "x"}]})",
       "obstacle 1: 'position'"},
      {R"({"arena": {"size": 40}, "obstacles": [{"shape": "box", "rotation": [1, 2]}]})", "'rotation' must be"},
      {R"({"arena": {"size": 40}, "obstacles": [{"shape": "box", "rotation": [0, 0, 0, 0]}]})", "no length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    NavBakeInput input;
    std::string why;
    EXPECT_FALSE(NavBaker::ParseJson(c.json, input, why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
  // Values a caller builds by hand are checked by the bake as well.
  NavBakeInput input;
  input.margin = 2.f;
  std::vector<std::uint8_t> out;
  std::string why;
  EXPECT_FALSE(NavBaker::Bake(input, NavBakeSettings{}, out, why));
  EXPECT_NE(why.find("margin"), std::string::npos) << why;
  input = NavBakeInput{};
  input.obstacles.push_back({NavObstacle::Shape::Box, {NAN, 0.f, 0.f}, Identity(), Vector3{1.f}});
  EXPECT_FALSE(NavBaker::Bake(input, NavBakeSettings{}, out, why));
  EXPECT_NE(why.find("obstacle 0"), std::string::npos) << why;
}

}  // namespace
