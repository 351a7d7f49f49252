/*
 * Reads bot names from a JSON file and deals them out at random. LoadFromFile filters the entries
 * into _names, which stays complete; Roll takes names out of _rndList, a working copy that is
 * refilled from _names once it is used up.
 */
#include "match/PlayerNames.h"

#include "assets/AssetReader.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "utility/SceneExt.h"

namespace Data::Matchmaking {

using ::Data::Assets::AssetReader;

PlayerNames PlayerNames::LoadFromFile(const std::string& path) {
  AssetReader reader("PlayerNames", path);
  AssetReader::Json json;
  std::vector<std::string> names;
  if (reader.ReadFile(path, json)) {
    // Null when there is no list to read; the result is then an empty PlayerNames, not a failure.
    const AssetReader::Json* list = reader.Member(json, "names", "", "no bot names");
    if (list && !list->is_array()) {
      reader.Problem("names", "not a list", "no bot names");
    } else if (list) {
      for (std::size_t i = 0; i < list->size(); ++i) {
        const AssetReader::Json& entry = (*list)[i];
        if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) {
          reader.Problem(AssetReader::Index("names", i), "not a name", "left out");
          continue;
        }
        names.push_back(entry.get<std::string>());
      }
    }
  }
  return PlayerNames(std::move(names));
}

std::string PlayerNames::Roll() {
  if (_names.empty()) {
    if (!_warnedEmpty)
      Platform::Log::Warning(Utility::SceneExt::DataAssetName(*this) + "The name list is empty; bots are called \"" +
                             FallbackName + "\"");
    _warnedEmpty = true;
    return FallbackName;
  }
  // With three names the fourth call refills the copy. A name listed twice can come up twice per
  // cycle.
  if (_rndList.empty()) _rndList = _names;
  const auto index = static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(_rndList.size())));
  std::string rolled = std::move(_rndList[index]);
  // The moved-from slot has to go, or a later draw could return it.
  _rndList.erase(_rndList.begin() + static_cast<std::ptrdiff_t>(index));
  return rolled;
}

}  // namespace Data::Matchmaking
