/*
 * Checks how GameSettings turns a setting id into a value from two sources: the local entries in
 * _localProperties and the remote_config.json file in the fixture's data directory. The lookup
 * tests hand entries to Push, which rebuilds the lookup, and then read them back through the typed
 * getters or FetchLocalData. The asset tests start one step earlier: LoadLocalProperties parses a
 * JSON file into _localProperties, and PushLocalDefaults must follow before the getters can see
 * those entries. Several tests hold a LogCapture open across both steps, since loading and pushing
 * can each log warnings.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "SettingsTestSupport.h"
#include "platform/log/LogCapture.h"
#include "settings/GameSettings.h"
#include "settings/SettingsConst.h"

using namespace RuntimeSettings;
using namespace RuntimeSettings::RemoteAdapter;
using Platform::LogLevel;
using RuntimeSettings::SettingsTypes::LocalSettingsData;
using RuntimeSettings::SettingsTypes::SettingType;

namespace {

LocalSettingsData IntEntry(const char* id, bool useRemote, int value) {
  LocalSettingsData e;
  e.Id = id;
  e.UseRemoteSettings = useRemote;
  e.SettingType = SettingType::Int;
  e.IntValue = value;
  return e;
}

class SettingsLookup : public SettingsTests::SettingsFixture {
 protected:
  GameSettings settings;
  // Replaces the whole list instead of adding to it, so ids from an earlier Push are gone
  // afterwards. The assignment alone is not enough: lookups go through what PushLocalDefaults
  // builds from the list.
  void Push(std::vector<LocalSettingsData> entries) {
    settings._localProperties = std::move(entries);
    settings.PushLocalDefaults();
  }
};

// One row of the lookup table. When hasEntry is false no local entry is pushed, so useRemote then
// has no effect on the outcome.
struct LookupCase {
  const char* name;
  bool hasEntry;
  bool useRemote;
  const char* remote;  // remote_config.json, or null for none
  int expected;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name on a
// failure instead of the raw bytes of the struct.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class SettingsLookupTable : public SettingsLookup, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(SettingsLookupTable, ResolvesLocalAndRemoteValues) {
  const auto& c = GetParam();
  // A null remote leaves the file absent, which is a different case from a file that lacks the
  // key.
  if (c.remote) WriteRemote(c.remote);
  if (c.hasEntry)
    Push({IntEntry("Level_MaxFoodCount", c.useRemote, 120)});
  else
    Push({});
  EXPECT_EQ(settings.GetInt("Level_MaxFoodCount"), c.expected);
}

// With 120 local and 300 remote, the flag off gives 120 and the flag on gives 300. With the flag
// on but no such key in the file, the result falls back to 120. An id without a local entry still
// reaches the remote 300, and an id found nowhere gives 0. The lambda's names must be unique and
// alphanumeric, as GoogleTest builds test names from them.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsLookupTable,
    ::testing::Values(LookupCase{"LocalOnlyIgnoresRemote", true, false, R"({"Level_MaxFoodCount": 300})", 120},
                      LookupCase{"LocalOnlyWithoutRemote", true, false, nullptr, 120},
                      LookupCase{"RemoteOverridesLocal", true, true, R"({"Level_MaxFoodCount": 300})", 300},
                      LookupCase{"RemoteWithoutValueGivesLocal", true, true, R"({"Other": 1})", 120},
                      LookupCase{"NoEntryGivesRemote", false, true, R"({"Level_MaxFoodCount": 300})", 300},
                      LookupCase{"NoEntryNoRemoteGivesZero", false, true, nullptr, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SettingsLookup, TheFirstOfTwoEntriesWinsAndTheSecondIsReported) {
  Platform::LogCapture log;
  Push({IntEntry("Level_InitialFoodCount", false, 10), IntEntry("Level_InitialFoodCount", false, 99),
        IntEntry("Level_MaxFoodCount", false, 20)});
  EXPECT_EQ(settings.GetInt("Level_InitialFoodCount"), 10);
  // The entry after the duplicate is still found, so a duplicate is skipped without ending the
  // pass over the list.
  EXPECT_EQ(settings.GetInt("Level_MaxFoodCount"), 20);
  // Must be fatal, because the next check indexes the first log entry.
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(
      log.Entries()[0].text,
      "GameSettings:: (GameSettings) Contains duplicate of local settings. Id - Level_InitialFoodCount Ignoring.");
}

TEST_F(SettingsLookup, ALookupReadsTheFieldOfItsOwnKindWhateverTheDeclaredType) {
  LocalSettingsData e;
  e.Id = "speed";
  e.UseRemoteSettings = false;
  e.SettingType = SettingType::Float;
  e.FloatValue = 2.5f;
  // Too large for 32 bits, so a getter that narrowed the value would fail here.
  e.LongValue = 1234567890123LL;
  e.BoolValue = true;
  e.StringValue = "fast";
  Push({e});
  // IntValue was never set, so the result is 0: the 2.5 in FloatValue is not converted.
  EXPECT_EQ(settings.GetInt("speed"), 0);
  EXPECT_FLOAT_EQ(settings.GetFloat("speed"), 2.5f);
  EXPECT_EQ(settings.GetLong("speed"), 1234567890123LL);
  EXPECT_TRUE(settings.GetBool("speed"));
  EXPECT_EQ(settings.GetString("speed"), "fast");
}

TEST_F(SettingsLookup, EveryKindFallsBackFromRemoteToLocalToZero) {
  // The entries below leave UseRemoteSettings unset and still expect the remote values, so this
  // test also relies on that flag being on by default.
  WriteRemote(R"({"f": 1.5, "b": true, "l": 77, "s": "remote"})");
  LocalSettingsData local;
  local.Id = "local";
  local.FloatValue = 4.f;
  local.BoolValue = true;
  local.LongValue = 8;
  local.StringValue = "mine";
  LocalSettingsData f = local, b = local, l = local, s = local;
  f.Id = "f", b.Id = "b", l.Id = "l", s.Id = "s";
  // The remote value is true, so the local one has to be false for the check to tell which source
  // answered.
  b.BoolValue = false;
  Push({local, f, b, l, s});
  EXPECT_FLOAT_EQ(settings.GetFloat("f"), 1.5f);
  EXPECT_TRUE(settings.GetBool("b"));
  EXPECT_EQ(settings.GetLong("l"), 77);
  EXPECT_EQ(settings.GetString("s"), "remote");
  EXPECT_FLOAT_EQ(settings.GetFloat("local"), 4.f);
  EXPECT_TRUE(settings.GetBool("local"));
  EXPECT_EQ(settings.GetLong("local"), 8);
  EXPECT_EQ(settings.GetString("local"), "mine");
  EXPECT_FLOAT_EQ(settings.GetFloat("none"), 0.f);
  EXPECT_FALSE(settings.GetBool("none"));
  EXPECT_EQ(settings.GetLong("none"), 0);
  EXPECT_EQ(settings.GetString("none"), "");
}

TEST_F(SettingsLookup, PushingAgainRebuildsTheLookup) {
  Push({IntEntry("a", false, 1)});
  EXPECT_NE(settings.FetchLocalData("a"), nullptr);
  Push({IntEntry("b", false, 2)});
  EXPECT_EQ(settings.FetchLocalData("a"), nullptr);
  ASSERT_NE(settings.FetchLocalData("b"), nullptr);
  EXPECT_EQ(settings.FetchLocalData("b")->IntValue, 2);
}

// --- the asset file ------------------------------------------------------------

TEST_F(SettingsLookup, TheGameSettingsAssetHoldsEveryKeyTheGameReads) {
  Platform::LogCapture log;
  settings.LoadLocalProperties(SettingsTests::AssetPath("settings/GameSettings.json").string());
  settings.PushLocalDefaults();
  // No warnings means that the asset has no duplicate ids and no fields that the loader rejects.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  for (const char* key :
       {RuntimeConsts::SettingsConst::LevelInitialFoodCount, RuntimeConsts::SettingsConst::LevelMaxFoodCount,
        RuntimeConsts::SettingsConst::LevelSoftCurrencyReward}) {
    const auto* e = settings.FetchLocalData(key);
    ASSERT_NE(e, nullptr) << key;
    EXPECT_EQ(e->SettingType, SettingType::Int) << key;
    EXPECT_GT(settings.GetInt(key), 0) << key;
  }
  EXPECT_LE(settings.GetInt("Level_InitialFoodCount"), settings.GetInt("Level_MaxFoodCount"));
}

TEST_F(SettingsLookup, ADamagedAssetIsLoggedWithItsNameAndLeavesNoEntries) {
  // The text breaks off inside the first entry, after its Id was already readable, so the check
  // below also shows that a half-read entry is not kept.
  WriteText("broken.json", R"({"localProperties": [ {"Id": "x", )");
  Platform::LogCapture log;
  settings.LoadLocalProperties((dir / "broken.json").string());
  EXPECT_TRUE(settings._localProperties.empty());
  EXPECT_EQ(log.Count(LogLevel::Warning, "broken.json"), 1);
}

TEST_F(SettingsLookup, BadEntriesAndFieldsAreLoggedAndGetSafeValues) {
  WriteText("odd.json", R"({"localProperties": [
      {"Id": "good", "UseRemoteSettings": false, "SettingType": "Int", "IntValue": 5},
      {"IntValue": 3},
      {"Id": "typed", "UseRemoteSettings": "no", "SettingType": "Colour", "IntValue": 2.5, "FloatValue": "f"},
      {"Id": "numbered", "SettingType": 4, "LongValue": 12}
  ]})");
  Platform::LogCapture log;
  settings.LoadLocalProperties((dir / "odd.json").string());
  settings.PushLocalDefaults();
  ASSERT_EQ(settings._localProperties.size(), 3u);  // the entry without an Id is skipped
  EXPECT_EQ(settings.GetInt("good"), 5);
  const auto* typed = settings.FetchLocalData("typed");
  ASSERT_NE(typed, nullptr);
  // A string is not accepted as a boolean, so the field keeps its default of true and \"no\" does
  // not turn the flag off.
  EXPECT_TRUE(typed->UseRemoteSettings);
  EXPECT_EQ(typed->SettingType, SettingType::Undefined);
  // A fractional number is rejected as a whole and not truncated to 2.
  EXPECT_EQ(typed->IntValue, 0);
  EXPECT_EQ(typed->FloatValue, 0.f);
  // The type may be given as a number too: 4 is read as Long and adds no warning.
  EXPECT_EQ(settings.FetchLocalData("numbered")->SettingType, SettingType::Long);
  // One warning comes from the entry without an Id and four from \"typed\", one for each of its
  // bad fields. The fields missing from \"numbered\" are not reported.
  EXPECT_EQ(log.Count(LogLevel::Warning), 5);
  EXPECT_EQ(log.Count(LogLevel::Warning, "odd.json"), 5);
}

}  // namespace
