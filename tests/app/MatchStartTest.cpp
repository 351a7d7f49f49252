#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dashers/Dasher.h"
#include "support/MatchRun.h"

namespace {

// As a match starts nobody stands within eating reach of another, and every
// dasher asked for found a place. When dashers could start a single unit
// apart, the player was eaten in its first second in about one match in
// twenty.
TEST(MatchStartTest, EveryDasherStartsOutOfEatingReachOfTheOthers) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    TestSupport::MatchRun run(std::string(DASHERS_BINARY_DIR "/artifacts/match-start-") + std::to_string(seed), seed, 8,
                              false);
    run.Frames(1);
    std::vector<Dashers::Dasher*> all = run.Bots();
    EXPECT_EQ(all.size(), 8u) << "seed " << seed;
    ASSERT_NE(run.Player(), nullptr) << "seed " << seed;
    all.push_back(run.Player());
    float closest = 1e9f;
    for (std::size_t i = 0; i < all.size(); ++i)
      for (std::size_t j = i + 1; j < all.size(); ++j)
        closest = std::min(closest, glm::distance(all[i]->Position(), all[j]->Position()));
    EXPECT_GE(closest, 3.f) << "seed " << seed;
  }
}

}  // namespace
