/*
 * Turns level JSON into LevelData objects, and a list file into a LevelList. The route runs from a
 * path or text through an AssetReader to BuildLevel, which reads the id first and then food,
 * opponent presets, elements and the baked graph. A bad part is reported with its place and costs
 * only itself, while an unreadable file or unusable id costs the whole level. Building and
 * registering are separate steps, so LoadList can compare ids before a level's template becomes
 * known under its name.
 */
#include "levels/LevelAssets.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "assets/AssetReader.h"
#include "levels/IntRandomizationPreset.h"
#include "levels/LevelData.h"
#include "levels/LevelList.h"
#include "levels/LevelObject.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/log/Log.h"

namespace Data::Levels {

namespace {

using Data::Assets::AssetReader;
using Json = AssetReader::Json;

constexpr const char* kOwner = "LevelAssets";
constexpr const char* kRecordSkipped = "record skipped";
constexpr const char* kLevelSkipped = "level skipped";

// Keeps the last directory and the file name, so "data/levels/level_01.json" is logged as
// "levels/level_01.json" with forward slashes on each platform. A bare file name stays as it is.
std::string FileLabel(const std::string& path) {
  std::filesystem::path p(path);
  return (p.parent_path().filename() / p.filename()).generic_string();
}

// Used both for list entries, which become file names, and for level ids, which become part of
// template and preset names. Dots and slashes are refused, so an entry names a file directly in
// its directory and brings no extension of its own. 64 characters pass, 65 do not.
bool ValidStem(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  // The cast matters: isalnum is undefined for negative values, which a plain char can hold for
  // non-ASCII bytes.
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

// A null result has already been reported, so callers just skip the entry and add no message of
// their own.
const Platform::Template* KnownTemplate(AssetReader& reader, const Json& name, const std::string& place,
                                        const char* consequence) {
  if (!name.is_string()) {
    reader.Problem(place, std::string("expected a template name, found ") + name.type_name(), consequence);
    return nullptr;
  }
  const std::string text = name.get<std::string>();
  const Platform::Template* t = Platform::TemplateLibrary::Find(text);
  if (!t) reader.Problem(place, "unknown template \"" + text + "\"", consequence);
  return t;
}

// Reads into locals and assigns at the end, so min and max keep their old values when this returns
// false. Equal bounds pass: 5 to 5 is a range, 6 to 5 is not.
bool ReadRange(AssetReader& reader, const Json& object, const std::string& place, int& min, int& max,
               const char* consequence) {
  int lo = 0, hi = 0;
  if (!reader.Int(object, "min", place, lo, 0, 1000000, consequence)) return false;
  if (!reader.Int(object, "max", place, hi, 0, 1000000, consequence)) return false;
  if (hi < lo) {
    reader.Problem(place, "max " + std::to_string(hi) + " below min " + std::to_string(lo), consequence);
    return false;
  }
  min = lo;
  max = hi;
  return true;
}

// Appends the usable records in file order. Skipped ones leave no gap: if elements[1] is bad,
// elements[2] lands at out[1]. Log places therefore use the index in the file, not the one in the
// result.
void ReadElements(AssetReader& reader, const Json& root, std::vector<::Levels::LevelElementData>& out) {
  const Json* elements = reader.Member(root, "elements", "", "the level has no elements");
  if (!elements) return;
  if (!elements->is_array()) {
    reader.Problem("elements", std::string("expected a list, found ") + elements->type_name(),
                   "the level has no elements");
    return;
  }
  for (std::size_t i = 0; i < elements->size(); ++i) {
    const Json& e = (*elements)[i];
    const std::string place = AssetReader::Index("elements", i);
    if (!e.is_object()) {
      reader.Problem(place, std::string("expected an object, found ") + e.type_name(), kRecordSkipped);
      continue;
    }
    ::Levels::LevelElementData record;
    const Json* name = reader.Member(e, "template", place, kRecordSkipped);
    if (!name) continue;
    record.Template = KnownTemplate(reader, *name, AssetReader::Join(place, "template"), kRecordSkipped);
    if (!record.Template) continue;
    if (!reader.Vec3(e, "position", place, record.Position, LevelAssets::kMaxCoordinate, kRecordSkipped)) continue;
    if (!reader.Rotation(e, "rotation", place, record.Rotation, kRecordSkipped)) continue;
    if (!reader.Vec3(e, "scale", place, record.Scale, LevelAssets::kMaxScale, kRecordSkipped)) continue;
    // Written as a negated "all greater than zero" so that a NaN, for which each comparison is
    // false, is refused along with zero and negative scales.
    if (!(record.Scale.x > 0.f && record.Scale.y > 0.f && record.Scale.z > 0.f)) {
      reader.Problem(AssetReader::Join(place, "scale"), "scale must be positive on every axis", kRecordSkipped);
      continue;
    }
    out.push_back(record);
  }
}

void ReadFood(AssetReader& reader, const Json& root, LevelData& level) {
  float delay = 1.f;
  // On failure the setter is not called, and the level keeps the delay it was constructed with.
  if (reader.Float(root, "foodSpawnDelay", "", delay, 0.01f, 3600.f, "using 1 s")) level.SetFoodSpawnDelay(delay);

  std::vector<const Platform::Template*> foods;
  const Json* list = reader.Member(root, "foodTemplates", "", "the level spawns no food");
  if (list && !list->is_array()) {
    reader.Problem("foodTemplates", std::string("expected a list, found ") + list->type_name(),
                   "the level spawns no food");
  } else if (list) {
    for (std::size_t i = 0; i < list->size(); ++i)
      if (auto* t = KnownTemplate(reader, (*list)[i], AssetReader::Index("foodTemplates", i), "entry skipped"))
        foods.push_back(t);
  }
  // Runs in every case, so a missing or malformed list still gives the level a named, empty
  // template list. A template listed twice stays in twice.
  level.SetFoodTemplates(TemplateList(level.LevelId() + "/food", std::move(foods)));
}

void ReadPresets(AssetReader& reader, const Json& root, LevelData& level) {
  int lo = 1, hi = 1;
  if (const Json* d = reader.Member(root, "defaultOpponentPreset", "", "using 1 to 1")) {
    if (!ReadRange(reader, *d, "defaultOpponentPreset", lo, hi, "using 1 to 1")) lo = hi = 1;
  }
  // The level takes ownership of the preset and gets back the pointer it refers to it by; the
  // pointer is good only as long as the level keeps the preset.
  level.SetDefaultOpponentPreset(
      level.AddPreset(std::make_unique<::Levels::IntRandomizationPreset>(level.LevelId() + "/default", lo, hi)));

  const Json* list = reader.Member(root, "opponentPresets", "", nullptr, true);
  // The default preset is already set at this point, so leaving here still gives the level a range
  // to roll from.
  if (!list) return;
  if (!list->is_array()) {
    reader.Problem("opponentPresets", std::string("expected a list, found ") + list->type_name(), "none used");
    return;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& p = (*list)[i];
    const std::string place = AssetReader::Index("opponentPresets", i);
    ::Levels::MassRndToQuantityData data;
    if (!reader.Int(p, "minQuantity", place, data.MinQuantity, 0, 100, kRecordSkipped)) continue;
    if (!reader.Int(p, "maxQuantity", place, data.MaxQuantity, 0, 100, kRecordSkipped)) continue;
    if (data.MaxQuantity < data.MinQuantity) {
      reader.Problem(place, "maxQuantity below minQuantity", kRecordSkipped);
      continue;
    }
    // lo and hi are shared between rounds, but a failed read skips the record before they are
    // used, so an earlier range cannot slip into a later preset.
    if (!ReadRange(reader, p, place, lo, hi, kRecordSkipped)) continue;
    // Numbered by position in the file: if entry 0 was skipped, entry 1 of level_01 is still
    // "level_01/preset1".
    data.Preset = level.AddPreset(
        std::make_unique<::Levels::IntRandomizationPreset>(level.LevelId() + "/preset" + std::to_string(i), lo, hi));
    level.AddOpponentPreset(data);
  }
}

// The graph's bytes come from the file at graphPath. Of the JSON's "navigation" member only its
// presence and type are checked here; its contents are left alone.
void ReadGraph(AssetReader& reader, const Json& root, const std::string& graphPath, LevelData& level) {
  const Json* nav = reader.Member(root, "navigation", "", "the level has no navigation graph");
  if (nav && !nav->is_object())
    reader.Problem("navigation", std::string("expected an object, found ") + nav->type_name(),
                   "the level has no navigation graph");
  // An empty path is the locator's way of saying there is no graph, so it ends here without a
  // report.
  if (graphPath.empty()) return;
  std::ifstream in(graphPath, std::ios::binary);
  if (!in) {
    reader.Problem("navigation", "no baked graph at " + graphPath, "bots cannot find paths on this level");
    return;
  }
  // Binary mode and stream buffer iterators keep each byte, whitespace included. The extra
  // parentheses stop the line from being parsed as a function declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    reader.Problem("navigation", "the baked graph " + graphPath + " is empty", "bots cannot find paths on this level");
    return;
  }
  level.SetGraph(std::move(bytes));
}

std::string StemOf(const std::string& label) { return std::filesystem::path(label).stem().string(); }

// Returns null only for a missing or unusable id. Trouble in the other sections leaves a level
// with less in it.
std::unique_ptr<LevelData> BuildLevel(AssetReader& reader, const Json& root, const std::string& stem,
                                      const std::string& graphPath) {
  std::string id;
  if (!reader.String(root, "id", "", id, kLevelSkipped)) return nullptr;
  if (!ValidStem(id)) {
    reader.Problem("id", "\"" + id + "\" is not a usable id (letters, digits, _ and -)", kLevelSkipped);
    return nullptr;
  }
  auto level = std::make_unique<LevelData>();
  level->SetName(stem);
  // Must come before ReadFood and ReadPresets, which build the names of their lists and presets
  // from LevelId().
  level->SetId(id);
  ReadFood(reader, root, *level);
  ReadPresets(reader, root, *level);
  auto records = std::make_shared<std::vector<::Levels::LevelElementData>>();
  ReadElements(reader, root, *records);
  ReadGraph(reader, root, graphPath, *level);
  level->SetElementRecords(records);
  return level;
}

// Registered only once the level is accepted, so a rejected duplicate never
// replaces the records of the level that holds its id.
void RegisterTemplate(LevelData& level) {
  // The template shares the record vector that BuildLevel stored in the level, so this can only
  // run on a finished level.
  level.SetLevelTemplate(
      &::Levels::LevelObject::RegisterLevelTemplate("Level/" + level.LevelId(), level.SharedElementRecords()));
}

// Leaves the template unregistered, so a caller can still drop the level without touching the
// registered ones.
std::unique_ptr<LevelData> LoadUnregistered(const std::string& levelPath, const std::string& graphPath) {
  AssetReader reader(kOwner, FileLabel(levelPath));
  Json root;
  if (!reader.ReadFile(levelPath, root)) return nullptr;
  return BuildLevel(reader, root, std::filesystem::path(levelPath).stem().string(), graphPath);
}

}  // namespace

std::unique_ptr<LevelData> LevelAssets::ParseLevel(std::string_view text, const std::string& fileLabel,
                                                   const std::string& graphPath) {
  AssetReader reader(kOwner, fileLabel);
  Json root;
  if (!reader.ParseText(text, root)) return nullptr;
  auto level = BuildLevel(reader, root, StemOf(fileLabel), graphPath);
  if (level) RegisterTemplate(*level);
  return level;
}

// No check for an id already in use: loading the same id again registers "Level/<id>" anew with
// the new records.
std::unique_ptr<LevelData> LevelAssets::LoadLevel(const std::string& levelPath, const std::string& graphPath) {
  auto level = LoadUnregistered(levelPath, graphPath);
  if (level) RegisterTemplate(*level);
  return level;
}

std::unique_ptr<LevelList> LevelAssets::LoadList(const std::string& listPath, const std::string& levelsDir,
                                                 const std::string& graphsDir) {
  return LoadList(listPath, [levelsDir, graphsDir](const std::string& stem, const char* extension) {
    // Compares the text, not the pointer. Anything but ".json" is looked up in graphsDir; an empty
    // directory gives an empty path, which ReadGraph takes as no graph.
    const std::string& dir = std::string(extension) == ".json" ? levelsDir : graphsDir;
    return dir.empty() ? std::string() : (std::filesystem::path(dir) / (stem + extension)).string();
  });
}

// Never returns null: an unreadable list file gives a named, empty list. Skipped entries close up,
// so a level's index can be lower than its place in the file.
std::unique_ptr<LevelList> LevelAssets::LoadList(const std::string& listPath, const Locator& locate) {
  auto list = std::make_unique<LevelList>();
  list->SetName(StemOf(listPath));
  AssetReader reader(kOwner, std::filesystem::path(listPath).filename().string());
  Json root;
  if (!reader.ReadFile(listPath, root)) return list;
  const Json* levels = reader.Member(root, "levels", "", "no levels");
  if (!levels) return list;
  if (!levels->is_array()) {
    reader.Problem("levels", std::string("expected a list, found ") + levels->type_name(), "no levels");
    return list;
  }
  std::set<std::string> ids;
  for (std::size_t i = 0; i < levels->size(); ++i) {
    const Json& entry = (*levels)[i];
    const std::string place = AssetReader::Index("levels", i);
    // The type test has to come first, because get<std::string>() throws on a value that is not a
    // string.
    if (!entry.is_string() || !ValidStem(entry.get<std::string>())) {
      reader.Problem(place, "expected a level file name (letters, digits, _ and -), found " + entry.dump(),
                     "entry skipped");
      continue;
    }
    const std::string stem = entry.get<std::string>();
    const std::string levelPath = locate(stem, ".json");
    const std::string graphPath = locate(stem, ".navgraph");
    auto level = LoadUnregistered(levelPath, graphPath);
    if (!level) {
      reader.Problem(place, "level \"" + stem + "\" could not be loaded", "entry skipped");
      continue;
    }
    // Ids come from inside the level files, so two different stems can clash. The first one in the
    // list wins, and the later level is destroyed here.
    if (!ids.insert(level->LevelId()).second) {
      reader.Problem(place, "a second level with the id \"" + level->LevelId() + "\"", "entry skipped");
      continue;
    }
    // Has to precede the move below, after which level is null.
    RegisterTemplate(*level);
    list->Add(std::move(level));
  }
  return list;
}

}  // namespace Data::Levels
