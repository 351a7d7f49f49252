#include <gtest/gtest.h>

#include <vector>

#include "app/SoakMonitor.h"

namespace {

using App::SoakMonitor;
using Sample = SoakMonitor::Sample;

// Samples at matches 100, 200 and 300 (settled at 100) whose last one differs
// from the first as the case says.
struct Case {
  const char* what;
  long residentGrowthKb;
  // Growth of the run's own records, set against the resident growth: 2800 - 600 leaves 2200,
  // which is still a leak, while 1500 passes.
  long keptGrowthKb;
  int pooledGrowth;
  bool flat;
};

TEST(SoakMonitorTest, ResidentGrowthCountsOnlyBeyondTheRecordsTheRunKeeps) {
  const Case cases[] = {
      {"a slow leak", 2800, 0, 0, false},
      {"the same growth, all of it match records", 2800, 2800, 0, true},
      {"records explain only part of it", 2800, 600, 0, false},
      {"within the allocator's slack", 1500, 0, 0, true},
      {"a pool that grew", 0, 0, 4, false},
  };
  for (const Case& c : cases) {
    // The sample at match 50 precedes the settling point; measured from its 25000, even the flat
    // cases would seem to grow by 5000 or more.
    std::vector<Sample> samples = {
        {50, 900, 3, 40, 25000, 10},
        {100, 1000, 3, 50, 30000, 20},
        {200, 1000, 3, 50, 30000 + c.residentGrowthKb / 2, 20 + c.keptGrowthKb / 2},
        {300, 1000, 3, 50 + c.pooledGrowth, 30000 + c.residentGrowthKb, 20 + c.keptGrowthKb}};
    // Starts as the opposite of the expected answer, so a Judge that left it unset would fail.
    bool flat = !c.flat;
    const std::string verdict = SoakMonitor::Judge(samples, 100, flat);
    EXPECT_EQ(flat, c.flat) << c.what << ": " << verdict;
    // rfind with position 0 matches only at the very beginning, which makes this a prefix check.
    EXPECT_EQ(verdict.rfind(c.flat ? "Soak: flat from match 100 to 300" : "Soak: GREW from match 100 to 300", 0), 0u)
        << c.what << ": " << verdict;
  }
  // A peak in the middle counts even when the end is back down.
  std::vector<Sample> peak = {
      {100, 1000, 3, 50, 30000, 20}, {200, 1000, 3, 50, 33000, 20}, {300, 1000, 3, 50, 30000, 20}};
  bool flat = true;
  SoakMonitor::Judge(peak, 100, flat);
  EXPECT_FALSE(flat);
}

TEST(SoakMonitorTest, AVerdictOfGrowthNamesThePoolsThatGrewAndByHowMuch) {
  // FoodWalker ends at 20 but peaks at 22, and the peak is what gets reported. Bullet is missing
  // from the first sample and so counts from 0.
  std::vector<Sample> samples = {{100, 1000, 2, 50, 30000, 0, {{"Tile", 40}, {"FoodWalker", 10}}},
                                 {200, 1012, 3, 67, 30000, 0, {{"Tile", 40}, {"FoodWalker", 22}, {"Bullet", 5}}},
                                 {300, 1012, 3, 65, 30000, 0, {{"Tile", 40}, {"FoodWalker", 20}, {"Bullet", 5}}}};
  bool flat = true;
  const std::string verdict = SoakMonitor::Judge(samples, 100, flat);
  EXPECT_FALSE(flat);
  EXPECT_NE(verdict.find("; pools that grew: FoodWalker 10 -> 22, Bullet 0 -> 5"), std::string::npos) << verdict;
  EXPECT_EQ(verdict.find("Tile"), std::string::npos) << verdict;

  // The totals still grow from 50 to 67, but with equal pool sizes there is no pool to name.
  for (Sample& s : samples) s.poolSizes = {{"Tile", 40}};
  EXPECT_EQ(SoakMonitor::Judge(samples, 100, flat).find("pools that grew"), std::string::npos);
}

}  // namespace

namespace {

// A run is judged from a quarter of the way in (a slow player's first fill of
// a level's pools comes late), never before its first sample nor past its end.
TEST(SoakMonitorTest, ARunIsJudgedFromAQuarterOfTheWayIn) {
  const struct {
    int every, matches, settle;
  } cases[] = {{100, 1000, 250}, {100, 400, 100}, {100, 399, 100}, {5, 20, 5}, {1, 8, 2}, {100, 50, 50}};
  for (const auto& c : cases)
    EXPECT_EQ(App::SoakMonitor::SettleAt(c.every, c.matches), c.settle) << c.every << " " << c.matches;
}

}  // namespace
