/*
 * Drives the tree ticker frame by frame and checks when it evaluates its tree, then spawns bots on
 * shipped and broken tree files and checks what they do. For the timing tests the fixture loads a
 * tree of one counting task, which writes each frame number into a vector owned by the test
 * through a static pointer. The bot tests go through the whole path instead: tree file, spawn,
 * brain, movement.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ai/AIControlledDasher.h"
#include "ai/TreeTicker.h"
#include "ai/nodes/BotTasks.h"
#include "content/BotBrain.h"
#include "dashers/Dasher.h"
#include "platform/bt/BehaviorTree.h"
#include "platform/core/Time.h"
#include "platform/log/LogCapture.h"
#include "support/DasherWorld.h"
#include "support/PrivateFolder.h"

using Platform::Vector3;

namespace {

// Notes the frame of every evaluation of its tree.
class CountTicks : public Platform::BT::Action {
 public:
  // Static because the registry builds the task from its name in the JSON, so a test never holds
  // the instance. Null means evaluations go unrecorded.
  static inline std::vector<int>* frames = nullptr;
  Platform::BT::TaskStatus OnUpdate() override {
    if (frames) frames->push_back(Platform::Time::frameCount());
    return Platform::BT::TaskStatus::Success;
  }
};

class TreeTickerTest : public TestSupport::DasherWorld {
 protected:
  TreeTickerTest() { registry.Register<CountTicks>("CountTicks"); }
  ~TreeTickerTest() override {
    // The vector is a local of the test body and is already gone here.
    CountTicks::frames = nullptr;
    for (AI::TreeTicker* t : tickers) t->_behavior = nullptr;  // the trees go before the scene
  }

  // The ticker borrows the tree and the fixture owns it. A second call sends the counts of both
  // trees to the newer vector.
  AI::TreeTicker& Ticker(std::vector<int>& frames) {
    auto& go = Make("Ticked");
    trees.push_back(
        Platform::BT::BehaviorTree::Load(R"({"root": {"type": "CountTicks"}})", "count.json", registry, &go));
    auto& ticker = go.AddComponent<AI::TreeTicker>();
    ticker._behavior = trees.back().get();
    tickers.push_back(&ticker);
    CountTicks::frames = &frames;
    return ticker;
  }
  static std::string WriteTemp(const char* name, const std::string& text) {
    return TestSupport::WritePrivateFile(name, text);
  }

  // Declared before the trees, so it is destroyed after them.
  Platform::BT::TaskRegistry registry;
  std::vector<std::unique_ptr<Platform::BT::BehaviorTree>> trees;
  std::vector<AI::TreeTicker*> tickers;
};

TEST_F(TreeTickerTest, EvaluatesOnItsFirstFrameThenAboutFiveTimesASecond) {
  std::vector<int> frames;
  Ticker(frames);
  const int first = Platform::Time::frameCount() + 1;
  Seconds(10.f);
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.front(), first);
  // 10 s at 0.18 to 0.22 s apart.
  EXPECT_GE(frames.size(), 46u);
  // 10 / 0.22 is 45.4 gaps and 10 / 0.18 is 55.5. The evaluation on the first frame adds one,
  // giving 46 to 56, and the upper bound leaves one to spare.
  EXPECT_LE(frames.size(), 57u);
  const float frame = Platform::Time::deltaTime();
  bool jittered = false;
  for (std::size_t i = 1; i < frames.size(); ++i) {
    const float gap = static_cast<float>(frames[i] - frames[i - 1]) * frame;
    // Evaluations fall on whole frames, so a gap may miss its interval by up to one frame either
    // way.
    EXPECT_GE(gap, 0.18f - frame) << i;
    EXPECT_LE(gap, 0.22f + frame) << i;
    jittered = jittered || frames[i] - frames[i - 1] != frames[1] - frames[0];
  }
  EXPECT_TRUE(jittered) << "every interval the same: no jitter";
}

TEST_F(TreeTickerTest, ADisabledTickerDoesNotEvaluate) {
  std::vector<int> frames;
  AI::TreeTicker& ticker = Ticker(frames);
  ticker.SetEnabled(false);
  Seconds(2.f);
  EXPECT_TRUE(frames.empty());
  // The first evaluation is still due, so it comes on the next frame and not after an interval.
  ticker.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(frames.size(), 1u);
}

TEST_F(TreeTickerTest, TheShippedBotTreeLoads) {
  Platform::LogCapture log;
  auto asset =
      Platform::BT::TreeAsset::LoadFile(DASHERS_SOURCE_DIR "/assets/ai/bot_tree.json", AI::Nodes::BotTaskRegistry());
  EXPECT_NE(asset, nullptr);
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(TreeTickerTest, ABrokenTreeFileGivesOneLineAndAnIdleBot) {
  const struct {
    const char* file;
    const char* text;
    const char* logged;
  } cases[] = {
      {"bot_tree_unknown.json", R"({"root": {"type": "Sequence", "children": [{"type": "FlyAway"}]}})",
       "bot_tree_unknown.json"},
      {"bot_tree_bad.json", R"({"root": )", "bot_tree_bad.json"},
      // Loads, but lacks what the brain needs.
      {"bot_tree_lacking.json",
       R"({"variables": [{"name": "PursuitDuration", "kind": "SharedFloat"}], "root": {"type": "Wander"}})",
       "bot_tree_lacking.json lacks a variable the brain needs; the bot stands idle"},
  };
  for (const auto& c : cases) {
    Platform::LogCapture log;
    // Chosen before the spawn, because the error is expected in the log as soon as the bot exists.
    Content::BotTrees::Use(WriteTemp(c.file, c.text));
    Dashers::Dasher& bot = Spawn(false, Vector3(static_cast<float>(nextId) * 5.f, 0.f, 0.f), 5);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, c.logged), 1) << c.file;
    bot.EnableControl();
    // As long as the shipped tree gets to set off in the last test, so standing still comes from
    // the broken tree.
    Seconds(3.f);
    EXPECT_FALSE(bot.IsMovementStarted()) << c.file;
    EXPECT_TRUE(bot.IsCommissioned());
  }
}

TEST_F(TreeTickerTest, ABotWithTheShippedTreeSetsOff) {
  Dashers::Dasher& bot = Spawn(false, Vector3(0.f), 5);
  auto* brain = dynamic_cast<AI::AIControlledDasher*>(bot._ai);
  ASSERT_NE(brain, nullptr);
  ASSERT_NE(brain->_behaviour, nullptr);
  int mass = 0;
  ASSERT_TRUE(brain->_behaviour->Get<int>("SelfMass", mass));
  EXPECT_EQ(mass, 5);
  // No frame runs before the next read: the new mass must reach the tree's variable at once.
  bot.SetScoreValue(8);
  brain->_behaviour->Get<int>("SelfMass", mass);
  EXPECT_EQ(mass, 8);
  bot.EnableControl();
  Seconds(3.f);
  EXPECT_TRUE(bot.IsMovementStarted()) << brain->_behaviour->Describe();
}

}  // namespace
