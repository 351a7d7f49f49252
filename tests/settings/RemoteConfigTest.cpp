/*
 * Exercises typed lookups against a JSON file that each test writes through the fixture before its
 * first read. The first lookup loads the file and later ones use the loaded values until Reload. A
 * missing file, a damaged file and a value of the wrong type all fall back to the caller's
 * default, but they differ in what they log.
 */
#include <gtest/gtest.h>

#include "SettingsTestSupport.h"
#include "platform/app/RemoteConfig.h"
#include "platform/log/LogCapture.h"

using Platform::LogLevel;
using Platform::RemoteConfig;

namespace {

class RemoteConfigTest : public SettingsTests::SettingsFixture {};

TEST_F(RemoteConfigTest, AnswersTypedReadsFromTheFileInTheDataDirectory) {
  WriteRemote(R"({"count": 120, "ratio": 0.25, "whole": 3, "on": true, "big": 9000000000, "text": "hi"})");
  EXPECT_EQ(RemoteConfig::GetInt("count", -1), 120);
  EXPECT_FLOAT_EQ(RemoteConfig::GetFloat("ratio", -1.f), 0.25f);
  // A JSON whole number is accepted for a float read; the default of -1 would show up if it were
  // refused.
  EXPECT_FLOAT_EQ(RemoteConfig::GetFloat("whole", -1.f), 3.f);
  EXPECT_TRUE(RemoteConfig::GetBool("on", false));
  EXPECT_EQ(RemoteConfig::GetLong("big", -1), 9000000000LL);
  EXPECT_EQ(RemoteConfig::GetString("text", "none"), "hi");
  EXPECT_TRUE(RemoteConfig::HasKey("count"));
  EXPECT_FALSE(RemoteConfig::HasKey("absent"));
  EXPECT_EQ(RemoteConfig::GetInt("absent", 7), 7);
}

TEST_F(RemoteConfigTest, NoFileMeansNoRemoteValuesAndNoWarning) {
  // The capture has to exist before the first lookup, because that is when loading could log.
  Platform::LogCapture log;
  EXPECT_EQ(RemoteConfig::GetInt("count", 5), 5);
  EXPECT_EQ(RemoteConfig::GetString("text", "d"), "d");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

class RemoteConfigDamaged : public RemoteConfigTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RemoteConfigDamaged, WarnsOnceNamingTheFileAndGivesDefaults) {
  WriteRemote(GetParam());
  Platform::LogCapture log;
  EXPECT_EQ(RemoteConfig::GetInt("count", 5), 5);
  EXPECT_FALSE(RemoteConfig::GetBool("on", false));
  // Two lookups give one warning, so the failed load is not repeated or reported per read.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "remote_config.json"), 1);
}

// The array case is well-formed JSON, but its root is not an object with keys, so it counts as
// damaged too.
INSTANTIATE_TEST_SUITE_P(Cases, RemoteConfigDamaged,
                         ::testing::Values(R"({"count": 12,)", "", R"([1, 2, 3])", "\x01\x02garbage"));

TEST_F(RemoteConfigTest, AValueOfTheWrongTypeIsLoggedAndGivesTheDefault) {
  WriteRemote(R"({"count": "12", "big": 3000000000, "fraction": 2.5, "on": 1, "text": 4, "ratio": "x"})");
  Platform::LogCapture log;
  EXPECT_EQ(RemoteConfig::GetInt("count", 5), 5);
  EXPECT_EQ(RemoteConfig::GetInt("big", 5), 5);       // out of the 32-bit range
  EXPECT_EQ(RemoteConfig::GetInt("fraction", 5), 5);  // not a whole number
  // The default here is also true, so it is the warning count below that shows the number 1 is
  // refused as a bool.
  EXPECT_TRUE(RemoteConfig::GetBool("on", true));
  EXPECT_EQ(RemoteConfig::GetString("text", "d"), "d");
  EXPECT_FLOAT_EQ(RemoteConfig::GetFloat("ratio", 1.5f), 1.5f);
  // One warning for each of the six reads above. The GetLong call comes after this check and
  // succeeds on the same key that GetInt refused.
  EXPECT_EQ(log.Count(LogLevel::Warning), 6);
  EXPECT_EQ(log.Count(LogLevel::Warning, "\"count\""), 1);
  EXPECT_EQ(RemoteConfig::GetLong("big", 0), 3000000000LL);  // fine as a 64-bit value
}

TEST_F(RemoteConfigTest, ReadsTheFileAtTheFirstLookupAndAgainOnReload) {
  WriteRemote(R"({"count": 1})");
  EXPECT_EQ(RemoteConfig::GetInt("count", 0), 1);
  WriteRemote(R"({"count": 2})");
  EXPECT_EQ(RemoteConfig::GetInt("count", 0), 1);  // kept until asked to reload
  RemoteConfig::Reload();
  EXPECT_EQ(RemoteConfig::GetInt("count", 0), 2);
}

}  // namespace
