/*
 * Builds a SkinsList from JSON text or a file. Both entry points hand Build the parsed root, or
 * null when parsing failed, and Build returns a list with a default skin either way. A skin needs
 * an id and a colour; its templates may each be absent.
 */
#include "looks/SkinAssets.h"

#include <filesystem>
#include <set>

#include "assets/AssetReader.h"
#include "contracts/Skin.h"
#include "looks/SkinsList.h"
#include "platform/core/TemplateLibrary.h"

namespace Skins::Data {

namespace {

using ::Data::Assets::AssetReader;
using Json = AssetReader::Json;

// An unknown name is reported and gives null, which leaves that one slot empty and keeps the skin.
const Platform::Template* OptionalTemplate(AssetReader& reader, const Json& skin, const char* key,
                                           const std::string& place) {
  std::string name;
  if (!reader.String(skin, key, place, name, "left empty", true)) return nullptr;
  const Platform::Template* t = Platform::TemplateLibrary::Find(name);
  if (!t) reader.Problem(AssetReader::Join(place, key), "unknown template \"" + name + "\"", "left empty");
  return t;
}

std::unique_ptr<Skin> ReadSkin(AssetReader& reader, const Json& value, const std::string& place,
                               const char* consequence) {
  std::string id;
  Platform::Color color;
  if (!reader.String(value, "id", place, id, consequence)) return nullptr;
  if (id.empty()) {
    reader.Problem(AssetReader::Join(place, "id"), "empty id", consequence);
    return nullptr;
  }
  if (!reader.ColorValue(value, "color", place, color, consequence)) return nullptr;
  auto skin = std::make_unique<Skin>(id, color);
  // C++ leaves the evaluation order of these four calls open, so reports about several bad
  // templates may come in any order. The slots they fill are not affected.
  skin->SetTemplates(OptionalTemplate(reader, value, "leaderTemplate", place),
                     OptionalTemplate(reader, value, "humanTemplate", place),
                     OptionalTemplate(reader, value, "killHumanEffect", place),
                     OptionalTemplate(reader, value, "consumeHumanEffect", place));
  return skin;
}

std::unique_ptr<SkinsList> Build(AssetReader& reader, const Json* root, const std::string& name) {
  auto list = std::make_unique<SkinsList>();
  list->SetName(name);
  if (root) {
    // The default skin is kept apart from the list: its id does not enter the set below, so a
    // listed skin may repeat it without a report.
    if (const Json* d = reader.Member(*root, "defaultSkin", "", "using plain white"))
      if (auto skin = ReadSkin(reader, *d, "defaultSkin", "using plain white")) list->SetDefault(std::move(skin));
    const Json* skins = reader.Member(*root, "skins", "", "no skins");
    if (skins && !skins->is_array()) {
      reader.Problem("skins", std::string("expected a list, found ") + skins->type_name(), "no skins");
    } else if (skins) {
      std::set<std::string> ids;
      for (std::size_t i = 0; i < skins->size(); ++i) {
        const std::string place = AssetReader::Index("skins", i);
        auto skin = ReadSkin(reader, (*skins)[i], place, "skin skipped");
        if (!skin) continue;
        // Only reports the repeat; the skin is still added, so both count as entries of the list.
        if (!ids.insert(skin->Id()).second)
          reader.Problem(AssetReader::Join(place, "id"), "the id \"" + skin->Id() + "\" comes twice",
                         "the later one is found by id");
        list->Add(std::move(skin));
      }
    }
  }
  // Catches each way of ending up without a default: a failed parse, a missing "defaultSkin" or
  // one that ReadSkin refused.
  if (!list->DefaultSkin()) list->SetDefault(std::make_unique<Skin>("default", Platform::Color{1.f}));
  return list;
}

}  // namespace

// The label also names the list: "skins.json" gives "skins".
std::unique_ptr<SkinsList> SkinAssets::Parse(std::string_view text, const std::string& fileLabel) {
  AssetReader reader("SkinAssets", fileLabel);
  Json root;
  const bool ok = reader.ParseText(text, root);
  return Build(reader, ok ? &root : nullptr, std::filesystem::path(fileLabel).stem().string());
}

std::unique_ptr<SkinsList> SkinAssets::Load(const std::string& path) {
  AssetReader reader("SkinAssets", std::filesystem::path(path).filename().string());
  Json root;
  const bool ok = reader.ReadFile(path, root);
  return Build(reader, ok ? &root : nullptr, std::filesystem::path(path).stem().string());
}

}  // namespace Skins::Data
