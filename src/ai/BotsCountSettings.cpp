/*
 * Gives the number of bots for a level from two lists of counts, one played through once and one
 * repeated. Load starts from the default cycles and lets ReadCycle replace each on its own, so a
 * bad list does not affect the other.
 */
#include "ai/BotsCountSettings.h"

#include <filesystem>

#include "assets/AssetReader.h"

namespace AI {

using Data::Assets::AssetReader;

int BotsCountSettings::GetBotsCountOfLevel(int level) const {
  const int start = static_cast<int>(_startCycle.size());
  const int infinite = static_cast<int>(_infiniteCycle.size());
  if (level < 0) level = 0;
  if (level < start) return _startCycle[static_cast<std::size_t>(level)];
  if (infinite == 0) return start > 0 ? _startCycle.back() : 0;
  // k is a 1-based place in the repeating cycle, where remainder 0 stands for its last entry. With
  // 3 start counts and 2 infinite ones, level 3 gives k = 1, level 4 gives 0 and so 2, and level 5
  // gives 1 again.
  int k = (level - start + 1) % infinite;
  if (k == 0) k = infinite;
  return _infiniteCycle[static_cast<std::size_t>(k - 1)];
}

namespace {

void ReadCycle(AssetReader& reader, const AssetReader::Json& root, const char* key, std::vector<int>& out) {
  constexpr const char* kKept = "the default cycle is kept";
  const AssetReader::Json* list = reader.Member(root, key, "", kKept);
  if (!list) return;
  if (!list->is_array() || list->empty()) {
    reader.Problem(key, "expected a list of at least one count", kKept);
    return;
  }
  // Counts gather here and replace the cycle only once the whole list has passed, so a bad value
  // at the end leaves the default whole.
  std::vector<int> counts;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto& v = (*list)[i];
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 100) {
      reader.Problem(AssetReader::Index(key, i), "expected a count from 0 to 100", kKept);
      return;
    }
    counts.push_back(static_cast<int>(v.get<long long>()));
  }
  out = std::move(counts);
}

}  // namespace

BotsCountSettings BotsCountSettings::Load(const std::string& path) {
  AssetReader reader("BotsCountSettings", std::filesystem::path(path).filename().string());
  AssetReader::Json root;
  BotsCountSettings settings;
  if (!reader.ReadFile(path, root)) return settings;
  ReadCycle(reader, root, "startCycle", settings._startCycle);
  ReadCycle(reader, root, "infiniteCycle", settings._infiniteCycle);
  return settings;
}

}  // namespace AI
