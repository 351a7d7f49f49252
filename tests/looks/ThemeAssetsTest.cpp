/*
 * Checks that ThemeAssets::Parse turns a JSON text into themes with ready sky and ground
 * materials, and what it keeps of a damaged text. Theme writes one complete entry, and the tests
 * join such entries into whole files, spoiling a part where a case needs it. Themes with bad
 * required values are dropped, while an unknown background only costs the background. Whatever
 * happens, the list ends up with a default theme that can be shown.
 */
#include <gtest/gtest.h>

#include <string>

#include "looks/ThemeAssets.h"
#include "looks/ThemeData.h"
#include "looks/ThemeList.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/log/LogCapture.h"
#include "platform/render/Material.h"

namespace {

using Data::ThemeAssets;
using Platform::LogCapture;

// Returns one valid theme object. The extra text goes in just before the closing brace, so it must
// begin with a comma, as the background examples below do.
std::string Theme(const std::string& id, const std::string& extra = "") {
  return R"({"id": ")" + id +
         R"(", "sky": {"top": [0.1, 0.2, 0.9], "horizon": [0.8, 0.8, 0.9], "bottom": [0.5, 0.5, 0.5]},
             "ground": {"base": [0.3, 0.6, 0.3], "pattern": [0.2, 0.5, 0.2], "patternScale": 2},
             "levelTextColor": [1, 0.5, 0, 1])" +
         extra + "}";
}

TEST(ThemeAssetsTest, AGoodThemeBuildsItsMaterialsAndLabelColour) {
  // Registered before the parse, which looks the background up by name; an unknown name is logged
  // and would break the check for an empty log.
  Platform::TemplateLibrary::Register("Test/Background", [](Platform::GameObject&) {});
  LogCapture log;
  auto list = ThemeAssets::Parse(R"({"defaultTheme": "b", "themes": [)" + Theme("a") + "," +
                                     Theme("b", R"(, "background": "Test/Background")") + "]}",
                                 "themes.json");
  // The message after << is evaluated only when the check fails, so Entries()[0] is read only if
  // there is an entry.
  EXPECT_TRUE(log.Entries().empty()) << log.Entries()[0].text;
  ASSERT_EQ(list->Themes().size(), 2u);
  const Data::ThemeData* b = list->Themes()[1];
  // The default is chosen by id, not by place, and is the listed theme itself rather than a copy.
  EXPECT_EQ(list->DefaultTheme(), b);
  ASSERT_NE(b->Skybox(), nullptr);
  EXPECT_EQ(b->Skybox()->shader(), Platform::ShaderKind::Sky);
  EXPECT_FLOAT_EQ(b->Skybox()->GetColor("_TopColor").b, 0.9f);
  ASSERT_NE(b->GroundMaterial(), nullptr);
  EXPECT_EQ(b->GroundMaterial()->shader(), Platform::ShaderKind::Ground);
  EXPECT_EQ(b->BackgroundTemplate(), Platform::TemplateLibrary::Find("Test/Background"));
  EXPECT_EQ(list->Themes()[0]->BackgroundTemplate(), nullptr);
  EXPECT_FLOAT_EQ(b->LevelTextColor().g, 0.5f);
}

// One damaged text and what must come of it. The count covers listed themes only, so it can be 0
// while a default with the id "plain" still exists.
struct Damage {
  std::string text;
  const char* logged;
  std::size_t themes;
  const char* defaultId;
};

TEST(ThemeAssetsTest, DamagedFilesAreLoggedAndAlwaysLeaveADefaultTheme) {
  // The last row swaps the 17 characters of "patternScale": 2 for a negative value. Both
  // Theme("a") calls give equal texts, so the offset found in one fits the other.
  const Damage cases[] = {
      {"{", "themes.json: not valid JSON", 0, "plain"},
      {R"({"themes": []})", "themes.json: defaultTheme: missing", 0, "plain"},
      {R"({"defaultTheme": "x", "themes": [)" + Theme("a") + "]}",
       "themes.json: defaultTheme: no theme \"x\" in the list, the first theme is the default", 1, "a"},
      {R"({"defaultTheme": "a", "themes": [{"id": "a"}, )" + Theme("b") + "]}", "themes.json: themes[0].sky: missing",
       1, "b"},
      {R"({"defaultTheme": "a", "themes": [)" + Theme("a", R"(, "background": "Nope")") + "]}",
       "themes.json: themes[0].background: unknown template \"Nope\", no background", 1, "a"},
      {R"({"defaultTheme": "a", "themes": [)" + Theme("a") + "," + Theme("a") + "]}",
       "themes.json: themes[1].id: the id \"a\" comes twice", 1, "a"},
      {R"({"defaultTheme": "a", "themes": [)" +
           Theme("a").replace(Theme("a").find("\"patternScale\": 2"), 17, "\"patternScale\": -1") + "]}",
       "themes.json: themes[0].ground.patternScale: bad number -1", 0, "plain"},
  };
  // If the named default does not survive, the first remaining theme takes its place: "a" without
  // a sky is dropped and "b" becomes the default.
  for (const Damage& c : cases) {
    LogCapture log;
    auto list = ThemeAssets::Parse(c.text, "assets/themes.json");
    EXPECT_TRUE(log.Contains(c.logged)) << c.text
                                        << "\n first: " << (log.Entries().empty() ? "" : log.Entries()[0].text);
    EXPECT_EQ(list->Themes().size(), c.themes) << c.text;
    ASSERT_NE(list->DefaultTheme(), nullptr);
    EXPECT_EQ(list->DefaultTheme()->Id(), c.defaultId) << c.text;
    // This covers "plain" too: it comes from no entry of the text, yet has both materials.
    EXPECT_NE(list->DefaultTheme()->Skybox(), nullptr);
    EXPECT_NE(list->DefaultTheme()->GroundMaterial(), nullptr);
  }
}

}  // namespace
