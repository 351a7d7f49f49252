/*
 * Checks skin loading with the shipped file and with damaged texts. The shipped file must load
 * without warnings or errors and hold skins whose colours lie well apart. Damaged texts must log
 * the place of the fault, keep the skins that are still usable and yield a list with a default
 * skin even when none are.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "contracts/Skin.h"
#include "looks/SkinAssets.h"
#include "looks/SkinsList.h"
#include "platform/log/LogCapture.h"

namespace {

using Platform::LogCapture;
using Platform::LogLevel;
using Skins::Data::SkinAssets;

TEST(SkinAssetsTest, TheShippedSkinsAreManyAndClearlyDistinct) {
  LogCapture log;
  auto list = SkinAssets::Load(std::string(DASHERS_SOURCE_DIR) + "/assets/skins.json");
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
  ASSERT_GE(list->AllSkins().size(), 12u);
  EXPECT_EQ(list->DefaultSkin()->Id(), "stone");
  // Any two skins differ by a clear step in colour (RGB distance).
  const auto& skins = list->AllSkins();
  // Starting j at i + 1 visits each pair once and never compares a skin with itself, whose
  // distance would be 0.
  for (std::size_t i = 0; i < skins.size(); ++i)
    for (std::size_t j = i + 1; j < skins.size(); ++j) {
      const auto d = skins[i]->Color() - skins[j]->Color();
      // Alpha is left out of the distance. With channels from 0 to 1, a difference of 0.2 in one
      // channel alone is too close, while 0.2 in two gives about 0.28 and passes.
      EXPECT_GT(std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b), 0.25f) << skins[i]->Id() << " / " << skins[j]->Id();
    }
}

struct Damage {
  const char* text;
  const char* logged;  // a part of the expected log line
  std::size_t skins;   // skins that survive
};

TEST(SkinAssetsTest, DamagedFilesAreLoggedWithThePlaceAndTheRestLoads) {
  // A fault does not have to cost a skin: an unknown leader template is left empty and a repeated
  // id is only reported, so both skins with the id "a" stay.
  const Damage cases[] = {
      {"not json", "skins.json: not valid JSON", 0},
      {"[1, 2]", "skins.json: expected an object at the top", 0},
      {R"({"skins": 4})", "skins.json: skins: expected a list", 0},
      {R"({"skins": [{"color": [1, 0, 0]}, {"id": "b", "color": [0, 0, 1]}]})", "skins.json: skins[0].id: missing", 1},
      {R"({"skins": [{"id": "a", "color": [1, 0]}, {"id": "b", "color": [0, 0, 1]}]})",
       "skins.json: skins[0].color: expected 3 or 4 numbers", 1},
      {R"({"skins": [{"id": "a", "color": [1, 0, 7]}]})", "skins.json: skins[0].color[2]: colour channel outside", 0},
      {R"({"skins": [{"id": "a", "color": [1, 0, "x"]}]})", "skins.json: skins[0].color[2]: expected a number", 0},
      {R"({"skins": [{"id": 5, "color": [1, 0, 0]}]})", "skins.json: skins[0].id: expected a string", 0},
      {R"({"skins": [{"id": "a", "color": [1, 0, 0], "leaderTemplate": "Nope"}]})",
       "skins.json: skins[0].leaderTemplate: unknown template \"Nope\", left empty", 1},
      {R"({"skins": [{"id": "a", "color": [1, 0, 0]}, {"id": "a", "color": [0, 1, 0]}]})",
       "skins.json: skins[1].id: the id \"a\" comes twice", 2},
  };
  for (const Damage& c : cases) {
    LogCapture log;
    auto list = SkinAssets::Parse(c.text, "assets/skins.json");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(log.Contains(c.logged)) << c.text
                                        << "\n first line: " << (log.Entries().empty() ? "" : log.Entries()[0].text);
    // The default skin is not counted here: rows that expect 0 skins still get one from
    // DefaultSkin(), and an unknown id falls back to it.
    EXPECT_EQ(list->AllSkins().size(), c.skins) << c.text;
    ASSERT_NE(list->DefaultSkin(), nullptr);  // always something to hand out
    EXPECT_EQ(list->GetSkinById("unknown"), list->DefaultSkin());
  }
}

}  // namespace
