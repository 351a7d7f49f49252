/*
 * Feeds level JSON to LevelAssets and checks both the level that comes out and the lines that get
 * logged. One test parses a sound level from memory, one runs a table of damaged texts through
 * ParseLevel, and one writes files to disk and loads them through LoadList. Templates are
 * registered first, because level records refer to them by name and unknown names are refused. A
 * LogCapture has to exist before the parse it watches.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "levels/IntRandomizationPreset.h"
#include "levels/LevelAssets.h"
#include "levels/LevelData.h"
#include "levels/LevelElement.h"
#include "levels/LevelList.h"
#include "levels/LevelObject.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/log/LogCapture.h"
#include "support/EngineFixture.h"
#include "support/PrivateFolder.h"

namespace {

using Data::Levels::LevelAssets;
using Platform::LogCapture;

// Every test here calls this for itself, so none relies on another having run. In a single run the
// same names are therefore registered more than once.
void RegisterTestTemplates() {
  Platform::TemplateLibrary::Register("Test/Element",
                                      [](Platform::GameObject& g) { g.AddComponent<Levels::LevelElement>(); });
  Platform::TemplateLibrary::Register("Test/Food", [](Platform::GameObject&) {});
}

// The first rotation has three numbers and the second four, so both accepted forms are parsed:
// angles and a quaternion. The values differ from field to field, so that a mix-up, such as
// position read as scale, shows in the checks.
const char* kGood = R"({
  "id": "test_good",
  "foodSpawnDelay": 0.5,
  "foodTemplates": ["Test/Food"],
  "defaultOpponentPreset": {"min": 2, "max": 5},
  "opponentPresets": [{"minQuantity": 1, "maxQuantity": 3, "min": 10, "max": 20}],
  "elements": [
    {"template": "Test/Element", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 1, 4]},
    {"template": "Test/Element", "position": [-1, 0, 0], "rotation": [0, 0, 0, 1], "scale": [1, 1, 1]}
  ],
  "navigation": {"arena": {"center": [0, 0, 0], "size": 40}}
})";

TEST(LevelAssetsTest, AGoodLevelLoadsEveryPart) {
  RegisterTestTemplates();
  LogCapture log;
  auto level = LevelAssets::ParseLevel(kGood, "levels/test_good.json", "");
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(log.Entries().empty()) << log.Entries()[0].text;
  EXPECT_EQ(level->LevelId(), "test_good");
  EXPECT_FLOAT_EQ(level->FoodSpawnDelay(), 0.5f);
  ASSERT_EQ(level->FoodTemplates().size(), 1u);
  EXPECT_EQ(level->FoodTemplates()[0], Platform::TemplateLibrary::Find("Test/Food"));
  ASSERT_NE(level->DefaultOpponentPreset(), nullptr);
  EXPECT_EQ(level->DefaultOpponentPreset()->MinMax().MinValue, 2);
  EXPECT_EQ(level->DefaultOpponentPreset()->MinMax().MaxValue, 5);
  ASSERT_EQ(level->OpponentPresets().size(), 1u);
  EXPECT_EQ(level->OpponentPresets()[0].MinQuantity, 1);
  EXPECT_EQ(level->OpponentPresets()[0].MaxQuantity, 3);
  EXPECT_EQ(level->OpponentPresets()[0].Preset->MinMax().MaxValue, 20);
  ASSERT_EQ(level->ElementRecords().size(), 2u);
  const auto& e = level->ElementRecords()[0];
  EXPECT_EQ(e.Template, Platform::TemplateLibrary::Find("Test/Element"));
  EXPECT_TRUE(Platform::VectorEquals(e.Position, {1.f, 2.f, 3.f}));
  EXPECT_TRUE(Platform::VectorEquals(e.Scale, {2.f, 1.f, 4.f}));
  // Rotation [0, 90, 0] is a turn of 90 degrees about y, which takes forward to right. The check
  // fails if the angle is read as radians or turned the other way, which would give left.
  EXPECT_TRUE(Platform::VectorEquals(e.Rotation * Platform::Vec3::forward, Platform::Vec3::right));
  // The level's template builds a LevelObject holding the same records.
  ASSERT_NE(level->LevelTemplate(), nullptr);
  EXPECT_EQ(level->LevelTemplate()->name(), "Level/test_good");
}

// One row of the table: a text with a fault, a fragment that has to appear in the log, and the
// outcome. In elements, 0 differs from -1: the level still loads but holds no records.
struct Damage {
  const char* what;
  std::string text;
  const char* logged;  // part of the expected line
  int elements;        // records that survive, -1 when the level is left out
};

// Puts the given element second, after a sound one. A fault in it is therefore reported at
// elements[1], and a count of 1 shows that its neighbour survived. The argument is pasted in
// unquoted, so it has to be a JSON value in itself: 42 ends the list as 42]}.
std::string WithElement(const std::string& element) {
  return R"({"id": "broken", "foodSpawnDelay": 1, "foodTemplates": ["Test/Food"],
             "defaultOpponentPreset": {"min": 1, "max": 2}, "navigation": {},
             "elements": [{"template": "Test/Element", "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
                          )" +
         element + "]}";
}

TEST(LevelAssetsTest, DamagedRecordsAreLoggedWithFileAndPlaceAndSkipped) {
  RegisterTestTemplates();
  // A fault at the top or in the id costs the level, a fault in the second element costs that
  // record, and the last group keeps the level with no records. The coordinate 1e300 is valid JSON
  // and fits a double, but lies beyond the float maximum of about 3.4e38. A quaternion of four
  // zeros has no length to normalise by, so it describes no rotation.
  const Damage cases[] = {
      {"not JSON", "{\"id\": ", "levels/broken.json: not valid JSON", -1},
      {"a list at the top", "[]", "levels/broken.json: expected an object at the top", -1},
      {"no id", R"({"elements": []})", "levels/broken.json: id: missing, level skipped", -1},
      {"id of the wrong type", R"({"id": 3})", "levels/broken.json: id: expected a string, found number, level skipped",
       -1},
      {"unusable id", R"({"id": "a/b"})", "levels/broken.json: id: \"a/b\" is not a usable id", -1},
      {"unknown template",
       WithElement(R"({"template": "Nope", "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]})"),
       "levels/broken.json: elements[1].template: unknown template \"Nope\", record skipped", 1},
      {"template not a string",
       WithElement(R"({"template": 7, "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]})"),
       "levels/broken.json: elements[1].template: expected a template name, found number, record skipped", 1},
      {"missing position", WithElement(R"({"template": "Test/Element", "rotation": [0, 0, 0], "scale": [1, 1, 1]})"),
       "levels/broken.json: elements[1].position: missing, record skipped", 1},
      {"short position",
       WithElement(R"({"template": "Test/Element", "position": [0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]})"),
       "levels/broken.json: elements[1].position: expected 3 numbers, found [0,0], record skipped", 1},
      {"text in a position",
       WithElement(
           R"({"template": "Test/Element", "position": [0, "x", 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]})"),
       "levels/broken.json: elements[1].position[1]: expected a number, found string, record skipped", 1},
      {"huge coordinate",
       WithElement(
           R"({"template": "Test/Element", "position": [1e300, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]})"),
       "levels/broken.json: elements[1].position[0]: bad number", 1},
      {"zero scale",
       WithElement(R"({"template": "Test/Element", "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 0, 1]})"),
       "levels/broken.json: elements[1].scale: scale must be positive on every axis, record skipped", 1},
      {"zero quaternion",
       WithElement(
           R"({"template": "Test/Element", "position": [0, 0, 0], "rotation": [0, 0, 0, 0], "scale": [1, 1, 1]})"),
       "levels/broken.json: elements[1].rotation: a quaternion of zero length, record skipped", 1},
      {"element not an object", WithElement("42"),
       "levels/broken.json: elements[1]: expected an object, found number, record skipped", 1},
      {"elements not a list", R"({"id": "broken", "elements": {}})",
       "levels/broken.json: elements: expected a list, found object, the level has no elements", 0},
      {"negative delay", R"({"id": "broken", "foodSpawnDelay": -2, "elements": []})",
       "levels/broken.json: foodSpawnDelay: bad number -2", 0},
      {"unknown food", R"({"id": "broken", "foodTemplates": ["Test/Food", "Cake"], "elements": []})",
       "levels/broken.json: foodTemplates[1]: unknown template \"Cake\", entry skipped", 0},
      {"inverted preset", R"({"id": "broken", "defaultOpponentPreset": {"min": 5, "max": 2}, "elements": []})",
       "levels/broken.json: defaultOpponentPreset: max 2 below min 5, using 1 to 1", 0},
      {"fractional quantity",
       R"({"id": "broken", "opponentPresets": [{"minQuantity": 1.5, "maxQuantity": 2, "min": 1, "max": 2}], "elements": []})",
       "levels/broken.json: opponentPresets[0].minQuantity: expected a whole number, found 1.5, record skipped", 0},
      {"no navigation", R"({"id": "broken", "elements": []})",
       "levels/broken.json: navigation: missing, the level has no navigation graph", 0},
  };
  for (const Damage& c : cases) {
    // A fresh capture for each row, so a line logged for an earlier row cannot satisfy this one.
    LogCapture log;
    auto level = LevelAssets::ParseLevel(c.text, "levels/broken.json", "");
    // Looks for a fragment anywhere in the log, since a text can draw further messages: the
    // negative delay row, for one, also lacks navigation.
    EXPECT_TRUE(log.Contains(c.logged)) << c.what << "\n first line: "
                                        << (log.Entries().empty() ? "(none)" : log.Entries()[0].text);
    if (c.elements < 0) {
      EXPECT_EQ(level, nullptr) << c.what;
      continue;
    }
    // A failed ASSERT leaves the whole test, as the next line would dereference null; a failed
    // EXPECT lets the remaining rows run.
    ASSERT_NE(level, nullptr) << c.what;
    EXPECT_EQ(static_cast<int>(level->ElementRecords().size()), c.elements) << c.what;
  }
}

using LevelListFileTest = TestSupport::EngineFixture;

// Seven entries go in and the first and last come out, in order; each of the five between is
// refused for its own reason.
TEST_F(LevelListFileTest, AListKeepsItsGoodLevelsAndNamesTheBadEntries) {
  RegisterTestTemplates();
  const auto dir = TestSupport::PrivateFolder() / "level_list";
  std::filesystem::create_directories(dir / "levels");
  std::filesystem::create_directories(dir / "graphs");
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before LoadList reads it.
  auto write = [&](const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; };
  write(dir / "levels" / "one.json", R"({"id": "one", "navigation": {}, "elements": []})");
  write(dir / "levels" / "two.json", R"({"id": "two", "navigation": {}, "elements": []})");
  // Has the id of one.json but one element where that has none, so the record count at the end
  // tells which of the two was kept.
  write(dir / "levels" / "copy.json", R"({"id": "one", "navigation": {}, "elements": [
      {"template": "Test/Element", "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]}]})");
  write(dir / "levels" / "bad.json", "{{");
  write(dir / "graphs" / "one.navgraph", "bytes");
  write(dir / "list.json", R"({"levels": ["one", "missing", "bad", 5, "../x", "copy", "two"]})");

  LogCapture log;
  auto list = LevelAssets::LoadList((dir / "list.json").string(), (dir / "levels").string(), (dir / "graphs").string());
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Get(0).LevelId(), "one");
  EXPECT_EQ(list->Get(1).LevelId(), "two");
  // The graph file holds the five characters of "bytes"; level two has no such file and still
  // loads, with an empty graph and a logged line.
  EXPECT_EQ(list->Get(0).Graph().size(), 5u);
  EXPECT_TRUE(list->Get(1).Graph().empty());
  EXPECT_TRUE(log.Contains("levels/missing.json: cannot read the file"));
  EXPECT_TRUE(log.Contains("list.json: levels[1]: level \"missing\" could not be loaded, entry skipped"));
  EXPECT_TRUE(log.Contains("levels/bad.json: not valid JSON"));
  EXPECT_TRUE(log.Contains("list.json: levels[3]: expected a level file name"));
  EXPECT_TRUE(log.Contains("list.json: levels[4]: expected a level file name"));
  EXPECT_TRUE(log.Contains("list.json: levels[5]: a second level with the id \"one\", entry skipped"));
  EXPECT_TRUE(log.Contains("levels/two.json: navigation: no baked graph at"));
  // The rejected copy did not replace the accepted level's records.
  auto& root = scene().Instantiate(*list->Get(0).LevelTemplate());
  ASSERT_NE(root.GetComponent<Levels::LevelObject>(), nullptr);
  EXPECT_TRUE(root.GetComponent<Levels::LevelObject>()->LevelElementRecords().empty());

  LogCapture missing;
  // A list file that cannot be read gives an empty list, not null, so Count() can be called at
  // once.
  auto empty = LevelAssets::LoadList((dir / "nothing.json").string(), "", "");
  EXPECT_EQ(empty->Count(), 0);
  EXPECT_TRUE(missing.Contains("nothing.json: cannot read the file"));
  std::filesystem::remove_all(dir);
}

}  // namespace
