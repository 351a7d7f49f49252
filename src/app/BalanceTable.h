#pragma once
#include <string>
#include <vector>

namespace App {

// Per-level figures of a run of matches: how often each level was won, what
// it paid and how long it took.
class BalanceTable {
 public:
  struct Level {
    int level = 0;  // the level number a player sees (from 1)
    int matches = 0;
    int wins = 0;
    double rewardSum = 0.0;
    double secondsSum = 0.0;

    double WinPercent() const { return matches ? 100.0 * wins / matches : 0.0; }
    double MeanReward() const { return matches ? rewardSum / matches : 0.0; }
    double MeanSeconds() const { return matches ? secondsSum / matches : 0.0; }
  };

  std::string player = "skilled";  // the player model that played, named in the table and the chart

  void Add(int level, bool won, int reward, double seconds);
  // Levels in rising order.
  const std::vector<Level>& Levels() const { return _levels; }
  int Matches() const;

  // A fixed-width text table, one row per level.
  std::string Describe() const;
  // Bar charts of win rate, mean reward and mean length per level.
  bool SaveChart(const std::string& pngPath, const std::string& title) const;

 private:
  std::vector<Level> _levels;
};

}  // namespace App
