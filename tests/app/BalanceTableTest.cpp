#include <gtest/gtest.h>

#include <stb_image.h>
#include <cstdio>
#include <filesystem>

#include "app/BalanceTable.h"
#include "app/ProgressBar.h"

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
  EXPECT_EQ(t.Describe(),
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
  const fs::path path = fs::temp_directory_path() / "dashers-balance-chart-test.png";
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
