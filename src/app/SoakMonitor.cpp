/*
 * Takes samples of object counts, pool sizes and resident memory after chosen matches and judges
 * whether they grew. AfterMatch appends to _samples in match order, and Judge compares the first
 * sample at or past the settling match with the highest figures seen from there on. Judge is
 * static and works on the list it is given, so it needs no scene or running process.
 */
#include "app/SoakMonitor.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "framework/pooling/GenericPool.h"
#include "framework/pooling/PoolingExt.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"

namespace App {
namespace {

// Growth of resident memory still called flat: the allocator's arenas and
// the page cache move by a few pages on their own.
constexpr long kMemorySlackKb = 2048;

// "; pools that grew: Food 80 -> 95, ..." for each pool that held more at a
// later sample than at the first (or was not there yet), or "".
std::string GrownPools(const SoakMonitor::Sample* from, const SoakMonitor::Sample* to) {
  std::string grown;
  // Only pools in the last sample are looked at, and they are matched between samples by name.
  for (const SoakMonitor::PoolSize& pool : to->poolSizes) {
    int before = 0, most = 0;
    for (const SoakMonitor::PoolSize& p : from->poolSizes)
      if (p.name == pool.name) before = p.objects;
    for (const SoakMonitor::Sample* s = from; s <= to; ++s)
      for (const SoakMonitor::PoolSize& p : s->poolSizes)
        if (p.name == pool.name) most = std::max(most, p.objects);
    if (most <= before) continue;
    grown += grown.empty() ? "; pools that grew: " : ", ";
    grown += pool.name + " " + std::to_string(before) + " -> " + std::to_string(most);
  }
  return grown;
}

void CountPools(const Pooling::GenericPooler* pooler, SoakMonitor::Sample& s) {
  if (!pooler) return;
  for (const auto& pool : pooler->Pools()) {
    ++s.pools;
    s.pooled += pool->GetTotalObjectCount();
    // Pools without a template share the name "?", so GrownPools cannot tell them apart.
    s.poolSizes.push_back({pool->Template ? pool->Template->name() : std::string("?"), pool->GetTotalObjectCount()});
  }
}

}  // namespace

// With every 10, 100 matches settle at 25 and 20 matches at 10; with every 50, 20 matches settle
// at 20.
int SoakMonitor::SettleAt(int every, int matches) { return std::min(std::max(every, matches / 4), matches); }

long SoakMonitor::ResidentKb() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long size = 0, resident = 0;
  // The first two fields of statm count pages, hence the page size below: 1000 resident pages of
  // 4096 bytes give 4000 KB. A failed read gives 0.
  const bool read = std::fscanf(f, "%ld %ld", &size, &resident) == 2;
  std::fclose(f);
  return read ? resident * (::sysconf(_SC_PAGESIZE) / 1024) : 0;
}

std::string SoakMonitor::AfterMatch(int match, const Platform::Scene& scene, bool last, std::size_t keptBytes) {
  // _every is a divisor here and must not be zero.
  if (match % _every != 0 && match != _settleAt && !last) return {};
  Sample s;
  s.match = match;
  s.objects = scene.ObjectCount();
  CountPools(Pooling::PoolingExt::GenericPooler(), s);
  CountPools(Pooling::PoolingExt::AutoPooler(), s);
  s.residentKb = ResidentKb();
  // Rounds up, so 1025 bytes count as 2 KB.
  s.keptKb = static_cast<long>((keptBytes + 1023) / 1024);
  _samples.push_back(s);
  char line[200];
  std::snprintf(
      line, sizeof line,
      "Soak: match %d, %zu live objects, %d pools holding %d objects, resident %ld KB (%ld KB of match records)",
      s.match, s.objects, s.pools, s.pooled, s.residentKb, s.keptKb);
  return line;
}

std::string SoakMonitor::Judge(const std::vector<Sample>& samples, int settleAt, bool& flat) {
  const Sample* from = nullptr;
  for (const Sample& s : samples)
    if (s.match >= settleAt) {
      from = &s;
      break;
    }
  flat = false;
  // The null test comes first because back() must not be called on an empty list. A settling
  // sample that is also the last has nothing to be compared with.
  if (!from || from == &samples.back())
    return "Soak: too few matches to tell (it settles at match " + std::to_string(settleAt) + ")";
  const Sample& to = samples.back();
  // Anything that held more at any later sample counts, not just at the end.
  std::size_t objects = from->objects;
  int pools = from->pools, pooled = from->pooled;
  long resident = from->residentKb;
  // Resident memory less what the records kept on purpose have grown by since.
  long unexplained = 0;
  for (const Sample* s = from; s <= &to; ++s) {
    objects = std::max(objects, s->objects);
    pools = std::max(pools, s->pools);
    pooled = std::max(pooled, s->pooled);
    resident = std::max(resident, s->residentKb);
    // If resident memory rises from 5000 to 9000 KB while the records grow from 100 to 3100 KB,
    // 1000 KB stay unexplained, which is within the slack.
    unexplained = std::max(unexplained, s->residentKb - from->residentKb - (s->keptKb - from->keptKb));
  }
  char line[400];
  // The maxima start at the settling sample's own figures, so equality means nothing rose above
  // them; a drop still counts as flat.
  flat = objects == from->objects && pools == from->pools && pooled == from->pooled && unexplained <= kMemorySlackKb;
  std::snprintf(line, sizeof line,
                "Soak: %s from match %d to %d: live objects %zu -> at most %zu, pools %d -> %d holding %d -> %d, "
                "resident %ld KB -> at most %ld KB, %ld KB of it not match records (allowed %ld KB)",
                flat ? "flat" : "GREW", from->match, to.match, from->objects, objects, from->pools, pools, from->pooled,
                pooled, from->residentKb, resident, unexplained, kMemorySlackKb);
  return line + GrownPools(from, &to);
}

}  // namespace App
