#include <gtest/gtest.h>

#include <stb_image.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/BalanceTable.h"
#include "app/ProgressBar.h"
#include "support/PrivateFolder.h"

namespace {

namespace fs = std::filesystem;
using App::BalanceTable;

TEST(BalanceTableTest, GroupsMatchesByLevelInRisingOrder) {
  BalanceTable t;
  t.Add(3, false, 10, 40.0);
  t.Add(1, true, 100, 60.0);
  t.Add(3, true, 120, 80.0);
  t.Add(1, true, 80, 20.0);
  t.Add(2, false, 0, 10.0);
  ASSERT_EQ(t.Levels().size(), 3u);
  EXPECT_EQ(t.Matches(), 5);
  const BalanceTable::Level& one = t.Levels()[0];
  const BalanceTable::Level& three = t.Levels()[2];
  EXPECT_EQ(one.level, 1);
  EXPECT_DOUBLE_EQ(one.WinPercent(), 100.0);
  EXPECT_DOUBLE_EQ(one.MeanReward(), 90.0);
  EXPECT_DOUBLE_EQ(one.MeanSeconds(), 40.0);
  EXPECT_EQ(t.Levels()[1].level, 2);
  EXPECT_DOUBLE_EQ(t.Levels()[1].WinPercent(), 0.0);
  EXPECT_EQ(three.level, 3);
  EXPECT_DOUBLE_EQ(three.WinPercent(), 50.0);
  EXPECT_DOUBLE_EQ(three.MeanReward(), 65.0);
  t.player = "novice";
  EXPECT_EQ(t.Describe(),
            "played by the novice player\n"
            "level  matches  wins  win rate  mean reward  mean seconds\n"
            "    1        2     2      100%         90.0          40.0\n"
            "    2        1     0        0%          0.0          10.0\n"
            "    3        2     1       50%         65.0          60.0\n");
}

// The chart is read back: each level's win-rate bar reaches the height its
// rate gives, so a chart that draws the wrong figure (or none) fails.
TEST(BalanceTableTest, TheChartDrawsEachLevelsBarsToScale) {
  BalanceTable t;
  t.Add(1, true, 100, 60.0);
  t.Add(2, true, 100, 60.0);
  t.Add(2, false, 10, 30.0);
  const fs::path path = TestSupport::PrivateFolder() / "balance-chart.png";
  ASSERT_TRUE(t.SaveChart(path.string(), "Balance"));
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  const auto barHeight = [&](int x, int fromY, int toY) {
    // Green pixels of the win-rate bar in one column of the first panel.
    int n = 0;
    for (int y = fromY; y < toY; ++y) {
      const unsigned char* p = pixels + (static_cast<std::size_t>(y) * w + x) * 4;
      if (p[1] > 140 && p[0] < 90 && p[2] < 140) ++n;
    }
    return n;
  };
  // Two slots across the plot (x from 110 to width - 40); the first panel's plot
  // spans y 144..355.
  const int left = 110, right = w - 40, slot = (right - left) / 2;
  const int full = barHeight(left + slot / 2, 80, 400);
  const int half = barHeight(left + slot + slot / 2, 80, 400);
  stbi_image_free(pixels);
  EXPECT_GT(full, 200);
  EXPECT_NEAR(half, full / 2, 3);
  fs::remove(path);
}

// With many levels the labels under the bars are thinned out, never run
// together: each inked stretch of the label row is one label.
TEST(BalanceTableTest, ManyLevelsKeepTheirLabelsApart) {
  BalanceTable t;
  for (int level = 1; level <= 120; ++level) t.Add(level, level % 2 == 0, 50, 60.0);
  const fs::path path = TestSupport::PrivateFolder() / "balance-chart-labels.png";
  ASSERT_TRUE(t.SaveChart(path.string(), "Balance"));
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  // The first panel's labels stand just under its plot, which ends at y 355.
  std::vector<bool> inked(static_cast<std::size_t>(w), false);
  for (int x = 0; x < w; ++x)
    for (int y = 358; y < 382; ++y) {
      const unsigned char* p = pixels + (static_cast<std::size_t>(y) * w + x) * 4;
      if (p[0] < 200) inked[static_cast<std::size_t>(x)] = true;
    }
  stbi_image_free(pixels);
  fs::remove(path);
  int labels = 0, longest = 0;
  for (int x = 0; x < w;) {
    if (!inked[static_cast<std::size_t>(x)]) {
      ++x;
      continue;
    }
    // A label's letters stand a pixel or two apart; labels stand further.
    int end = x, gap = 0;
    for (int i = x; i < w && gap < 4; ++i) {
      if (inked[static_cast<std::size_t>(i)]) {
        end = i;
        gap = 0;
      } else {
        ++gap;
      }
    }
    ++labels;
    longest = std::max(longest, end - x + 1);
    x = end + 1;
  }
  EXPECT_GE(labels, 10);
  EXPECT_LE(longest, 45) << "labels ran into each other";
}

TEST(ProgressBarTest, DrawsInPlaceOnATerminalAndNothingElsewhere) {
  char buffer[256] = {};
  std::FILE* out = fmemopen(buffer, sizeof buffer, "w");
  {
    App::ProgressBar bar(out, /*forceTerminal=*/true);
    bar.Show(5, 20);
    bar.Clear();
  }
  std::fclose(out);
  EXPECT_STREQ(buffer, "\r[#######.......................] 5/20 matches\r\033[K");

  char quiet[64] = {};
  std::FILE* pipe = fmemopen(quiet, sizeof quiet, "w");
  {
    App::ProgressBar bar(pipe);
    bar.Show(5, 20);
  }
  std::fclose(pipe);
  EXPECT_STREQ(quiet, "");
}

}  // namespace
