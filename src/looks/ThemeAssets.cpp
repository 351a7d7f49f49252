/*
 * Turns theme JSON into a ThemeList. Load and Parse differ only in where the text comes from; both
 * hand the parsed root, or null after a failure, to Build. Build runs ReadTheme on each entry,
 * keeps the usable ones and then settles the default theme. One AssetReader goes through all of
 * it, so problems are reported under a single file label.
 */
#include "looks/ThemeAssets.h"

#include <filesystem>
#include <set>

#include "assets/AssetReader.h"
#include "looks/ThemeData.h"
#include "looks/ThemeList.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/render/Material.h"

namespace Data {

namespace {

using ::Data::Assets::AssetReader;
using Json = AssetReader::Json;
using Platform::Color;
using Platform::Material;

constexpr const char* kSkipped = "theme skipped";

// Returns null as soon as a required part fails, and the half-built theme is freed with its
// unique_ptr. Sky and ground are required; the background and the text colours cannot make a theme
// fail.
std::unique_ptr<ThemeData> ReadTheme(AssetReader& reader, const Json& value, const std::string& place) {
  std::string id;
  if (!reader.String(value, "id", place, id, kSkipped)) return nullptr;
  if (id.empty()) {
    reader.Problem(AssetReader::Join(place, "id"), "empty id", kSkipped);
    return nullptr;
  }
  auto theme = std::make_unique<ThemeData>(id);

  const std::string skyPlace = AssetReader::Join(place, "sky");
  const Json* sky = reader.Member(value, "sky", place, kSkipped);
  Color top, horizon, bottom;
  // The null test has to come first because the later operands dereference sky. The chain stops at
  // the first colour that fails, so the remaining ones are not read.
  if (!sky || !reader.ColorValue(*sky, "top", skyPlace, top, kSkipped) ||
      !reader.ColorValue(*sky, "horizon", skyPlace, horizon, kSkipped) ||
      !reader.ColorValue(*sky, "bottom", skyPlace, bottom, kSkipped))
    return nullptr;
  auto skybox = Material::CreateSky(top, horizon, bottom);
  skybox->SetName(id + "/sky");
  theme->SetSkybox(std::move(skybox));

  const std::string groundPlace = AssetReader::Join(place, "ground");
  const Json* ground = reader.Member(value, "ground", place, kSkipped);
  Color base, pattern;
  // Only a starting value: if the read below fails, the theme is dropped before the scale is used.
  float scale = 2.f;
  if (!ground || !reader.ColorValue(*ground, "base", groundPlace, base, kSkipped) ||
      !reader.ColorValue(*ground, "pattern", groundPlace, pattern, kSkipped) ||
      !reader.Float(*ground, "patternScale", groundPlace, scale, 0.01f, 1000.f, kSkipped))
    return nullptr;
  auto groundMaterial = Material::CreateGround(base, pattern, scale);
  groundMaterial->SetName(id + "/ground");
  theme->SetGroundMaterial(std::move(groundMaterial));

  std::string background;
  if (reader.String(value, "background", place, background, "no background", true) && !background.empty()) {
    const Platform::Template* t = Platform::TemplateLibrary::Find(background);
    // An unknown template is reported but does not cost the theme: the null is stored, which means
    // no background.
    if (!t)
      reader.Problem(AssetReader::Join(place, "background"), "unknown template \"" + background + "\"",
                     "no background");
    theme->SetBackgroundTemplate(t);
  }

  // These are the fallbacks. A failed text colour leaves ThemeData's own white in place, while the
  // outline is used whatever its read returns.
  Color text{1.f}, outline{0.f, 0.f, 0.f, 1.f};
  if (reader.ColorValue(value, "levelTextColor", place, text, "using white")) theme->SetLevelTextColor(text);
  reader.ColorValue(value, "levelTextOutline", place, outline, "using black", true);
  // The outline colour goes to both the material and the font outline, so the two agree.
  auto textMaterial = Material::Create(Platform::ShaderKind::Unlit, outline);
  textMaterial->SetName(id + "/levelText");
  theme->SetLevelTextMaterial(std::move(textMaterial));
  theme->SetLevelTextOutline(outline);
  return theme;
}

// Gives a list with a default theme even for a null root: the reading part is skipped, the list
// stays empty and the plain theme at the end steps in.
std::unique_ptr<ThemeList> Build(AssetReader& reader, const Json* root, const std::string& name) {
  auto list = std::make_unique<ThemeList>();
  list->SetName(name);
  std::string defaultId;
  if (root) {
    reader.String(*root, "defaultTheme", "", defaultId, "the first theme is the default");
    const Json* themes = reader.Member(*root, "themes", "", "no themes");
    if (themes && !themes->is_array()) {
      reader.Problem("themes", std::string("expected a list, found ") + themes->type_name(), "no themes");
    } else if (themes) {
      std::set<std::string> ids;
      for (std::size_t i = 0; i < themes->size(); ++i) {
        const std::string place = AssetReader::Index("themes", i);
        auto theme = ReadTheme(reader, (*themes)[i], place);
        if (!theme) continue;
        // Ids are recorded only for themes that were read successfully. If the first "meadow" is
        // damaged, a second "meadow" is still accepted; if both are good, the first one stays.
        if (!ids.insert(theme->Id()).second) {
          reader.Problem(AssetReader::Join(place, "id"), "the id \"" + theme->Id() + "\" comes twice", kSkipped);
          continue;
        }
        list->Add(std::move(theme));
      }
    }
  }
  // At most one theme can match, since ids are unique by now. An empty defaultId matches nothing,
  // because ReadTheme refuses empty ids.
  for (const ThemeData* theme : list->Themes())
    if (theme->Id() == defaultId) list->SetDefault(theme);
  if (!list->DefaultTheme() && !list->Themes().empty()) {
    // Only a name that was given but not found is reported here.
    if (!defaultId.empty())
      reader.Problem("defaultTheme", "no theme \"" + defaultId + "\" in the list", "the first theme is the default");
    list->SetDefault(list->Themes().front());
  }
  // Reached without a default only when no theme was usable. Text colour and font outline are not
  // set because ThemeData already starts with white and black.
  if (!list->DefaultTheme()) {
    auto plain = std::make_unique<ThemeData>("plain");
    plain->SetSkybox(Material::CreateSky());
    plain->SetGroundMaterial(Material::CreateGround());
    plain->SetLevelTextMaterial(Material::Create(Platform::ShaderKind::Unlit, Platform::Colors::black));
    list->SetDefault(std::move(plain));
  }
  return list;
}

}  // namespace

std::unique_ptr<ThemeList> ThemeAssets::Parse(std::string_view text, const std::string& fileLabel) {
  AssetReader reader("ThemeAssets", fileLabel);
  Json root;
  const bool ok = reader.ParseText(text, root);
  return Build(reader, ok ? &root : nullptr, std::filesystem::path(fileLabel).stem().string());
}

std::unique_ptr<ThemeList> ThemeAssets::Load(const std::string& path) {
  // Reports carry the file name and the list gets the stem: "data/themes.json" gives "themes.json"
  // and "themes".
  AssetReader reader("ThemeAssets", std::filesystem::path(path).filename().string());
  Json root;
  const bool ok = reader.ReadFile(path, root);
  return Build(reader, ok ? &root : nullptr, std::filesystem::path(path).stem().string());
}

}  // namespace Data
