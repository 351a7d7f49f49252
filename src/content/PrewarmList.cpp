/*
 * Turns a JSON list of template names and counts into pool entries. LoadPrewarmList gives up with
 * an empty list if the file itself is unusable, but passes over a single bad entry and keeps the
 * rest. Names are looked up in the TemplateLibrary while reading, so the templates have to be
 * registered before this runs.
 */
#include "content/PrewarmList.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/TemplateLibrary.h"
#include "platform/log/Log.h"

namespace Content {

std::vector<Pooling::PoolData> LoadPrewarmList(const std::string& path) {
  std::vector<Pooling::PoolData> list;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Platform::Log::Warning("PrewarmList:: Cannot read " + path + "; nothing is pre-warmed");
    return list;
  }
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("generic") || !j["generic"].is_array()) {
    Platform::Log::Warning("PrewarmList:: " + path + " needs an object with a \"generic\" list; nothing is pre-warmed");
    return list;
  }
  int index = 0;
  for (const auto& e : j["generic"]) {
    // The index goes up here, before a check can skip the entry, so the messages give the entry's
    // true position in the file, counted from 0.
    const std::string where = path + ": generic[" + std::to_string(index++) + "]";
    if (!e.is_object() || !e.contains("template") || !e["template"].is_string() || !e.contains("count") ||
        !e["count"].is_number_integer() || e["count"].get<long long>() < 0 || e["count"].get<long long>() > 100000) {
      Platform::Log::Warning("PrewarmList:: " + where + " needs a template name and a count from 0 to 100000; skipped");
      continue;
    }
    const Platform::Template* t = Platform::TemplateLibrary::Find(e["template"].get<std::string>());
    if (!t) {
      Platform::Log::Warning("PrewarmList:: " + where + ": unknown template \"" + e["template"].get<std::string>() +
                             "\"; skipped");
      continue;
    }
    list.push_back({t, static_cast<int>(e["count"].get<long long>()), Pooling::PoolType::GenericPooler});
  }
  return list;
}

}  // namespace Content
