#pragma once
#include <string>
#include <vector>

namespace Platform {
class Scene;
}

namespace App {

// Watches a long run of matches for leaks: every so many matches it notes the
// scene's live objects, the pools' sizes and the process's resident memory,
// and at the end tells whether they stayed flat from a settling match on.
class SoakMonitor {
 public:
  struct PoolSize {
    std::string name;  // the pool's template
    int objects = 0;
  };
  struct Sample {
    int match = 0;
    std::size_t objects = 0;  // game objects in the scene, pooled ones included
    int pools = 0;            // pools of both poolers
    int pooled = 0;           // objects the pools hold, in use or not
    long residentKb = 0;
    long keptKb = 0;                  // what the run keeps per match by design (its rows, its table)
    std::vector<PoolSize> poolSizes;  // each pool apart, to name the ones that grew
  };

  // `settleAt`: the match from which the figures must hold still.
  SoakMonitor(int every, int settleAt) : _every(every), _settleAt(settleAt) {}

  // After each match; takes a sample on every `every`-th one, on the settling
  // match and when `last` is set. `keptBytes`: the storage the run holds on
  // purpose for every match so far; its growth is not counted as a leak.
  // Returns the sample's line, or "".
  std::string AfterMatch(int match, const Platform::Scene& scene, bool last, std::size_t keptBytes = 0);
  // "Soak: flat from match A to B ..." or what grew; `flat` tells which.
  std::string Verdict(bool& flat) const { return Judge(_samples, _settleAt, flat); }
  static std::string Judge(const std::vector<Sample>& samples, int settleAt, bool& flat);

  static long ResidentKb();
  // The match a run of `matches` sampled every `every` is judged from: a
  // quarter of the way in, not before the first sample nor after the last
  // match. A slow player first plays the level that needs the most of a pool
  // late, and that first fill is no leak.
  static int SettleAt(int every, int matches);

 private:
  int _every;
  int _settleAt;
  std::vector<Sample> _samples;
};

}  // namespace App
