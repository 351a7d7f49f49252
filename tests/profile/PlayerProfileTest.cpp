/*
 * These tests drive PlayerProfile through an engine run without a display, checking what it loads
 * at boot, when it writes to disk and which signals its setters raise. A test typically puts bytes
 * in the profile file, boots the engine, changes values through the static setters, then sends a
 * focus or pause notice to make it save. Results are read back through the getters, by decoding
 * the file on disk, or from captured log warnings. The profile, the data path, the audio and
 * haptics switches and the hub signals are global, so the fixture builds a new engine per test and
 * restores the path afterwards. Order matters: files, subscriptions and simulated failures have to
 * be in place before the boot that should meet them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "ProfileTestSupport.h"
#include "framework/signals/Hub.h"
#include "platform/app/Application.h"
#include "platform/app/AudioListener.h"
#include "platform/app/DataFile.h"
#include "platform/app/Haptics.h"
#include "platform/core/Scene.h"
#include "platform/host/Engine.h"
#include "platform/host/HeadlessHost.h"
#include "platform/log/LogCapture.h"
#include "profile/PlayerData.h"
#include "profile/PlayerDataFormatter.h"
#include "profile/PlayerProfile.h"

using namespace Profile;
using Platform::LogLevel;
namespace fs = std::filesystem;

namespace {

// Ends in an open bracket because the cause of the failure follows it in the message; the tests
// match the closing part separately.
const char* kLoadWarning = "PlayerProfile:: Failed to load player data (";

// A fresh data directory per test; the engine is built and booted on demand so
// that a test can prepare files and subscriptions first.
class PlayerProfileTest : public ::testing::Test {
 protected:
  // The data path is process-wide, so the old value is remembered before it is pointed at this
  // test's own directory.
  PlayerProfileTest() {
    _previousDataPath = Platform::Application::persistentDataPath();
    Platform::Application::SetPersistentDataPath(dir.path().string());
  }
  ~PlayerProfileTest() override {
    // The engine is torn down while the path still leads to the temporary directory; the path is
    // put back only after that.
    Shutdown();
    Platform::Application::SetPersistentDataPath(_previousDataPath);
  }

  // A new engine (as a new process would have), not yet booted.
  void Create() {
    // Assigning a new engine straight to the pointer would construct it while the old one still
    // exists. Shutting down first ensures that two engines never overlap, as with two separate
    // processes.
    Shutdown();
    engine = std::make_unique<Platform::Engine>();
    host = std::make_unique<Platform::HeadlessHost>(*engine);
  }
  void Boot() {
    // Builds an engine only if the test has not called Create itself, so anything prepared on an
    // existing engine is kept.
    if (!engine) Create();
    engine->Boot();
  }
  void Restart() {
    Create();
    Boot();
  }
  void Shutdown() {
    // The host was built on a reference to the engine, so it has to go first.
    host.reset();
    engine.reset();
  }
  // Needs a host, so Create or Boot must have run before.
  void Frames(int n) { host->RunFrames(n); }

  fs::path DataDir() const { return dir.path() / "Data"; }
  fs::path ProfilePath() const { return DataDir() / "PlayerData.dat"; }
  // Creates the Data folder if needed, so a test can place a profile before the game has ever
  // saved one.
  void Store(const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(DataDir());
    ProfileTests::WriteFile(ProfilePath(), bytes);
  }
  // Goes through the real formatter, so these files have the same layout as the ones the formatter
  // writes for the game.
  void Store(const PlayerData& d) { Store(PlayerDataFormatter().Serialize(d)); }
  // Decodes the file itself instead of asking PlayerProfile, which shows what was saved and not
  // merely what is in memory.
  PlayerData Stored() const { return PlayerDataFormatter().Deserialize(ProfileTests::ReadFile(ProfilePath())); }
  // The unreadable profiles moved out of the way, oldest first.
  std::vector<fs::path> SetAside() const {
    // The Data folder must exist by now, since iterating over a missing directory throws.
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(DataDir()))
      if (e.path().filename().string().rfind("PlayerData.dat.unreadable-", 0) == 0) found.push_back(e.path());
    // Order comes from the write time and not from the name, so files with equal times have no
    // defined order. A test that relies on the order has to give them distinct times.
    std::sort(found.begin(), found.end(),
              [](const fs::path& a, const fs::path& b) { return fs::last_write_time(a) < fs::last_write_time(b); });
    return found;
  }

  // Declared ahead of the engine and the host, so it is destroyed after them and the directory
  // outlives both.
  ProfileTests::TempDir dir;
  std::unique_ptr<Platform::Engine> engine;
  std::unique_ptr<Platform::HeadlessHost> host;

 private:
  std::string _previousDataPath;
};

TEST_F(PlayerProfileTest, FirstStartGivesDefaultsAndWritesNothingUntilFocusIsLost) {
  Create();
  bool loadedBeforeScene = false;
  // The callback is handed the scene during boot, so the flag records whether the profile was
  // already loaded at that point, before scene code could ask for it.
  engine->Boot([&](Platform::Scene&) { loadedBeforeScene = PlayerProfile::IsLoaded(); });
  EXPECT_TRUE(loadedBeforeScene);
  EXPECT_EQ(PlayerProfile::FullPath(), ProfilePath().string());

  EXPECT_EQ(PlayerProfile::Name(), "Player");
  EXPECT_EQ(PlayerProfile::VisualLevelIndex(), 0);
  EXPECT_EQ(PlayerProfile::CurrentLevelIndex(), 0);
  EXPECT_EQ(PlayerProfile::SoftCurrency(), 0);
  EXPECT_EQ(PlayerProfile::TotalSessionsPlayed(), 0);
  EXPECT_EQ(PlayerProfile::LeftLevelsToChangeTheme(), 0);
  EXPECT_EQ(PlayerProfile::RateUsLastCancelTime(), 0);
  EXPECT_TRUE(PlayerProfile::CurrentThemeId().empty());
  EXPECT_FALSE(PlayerProfile::SoundDisabled());
  EXPECT_FALSE(PlayerProfile::VibrationDisabled());
  EXPECT_FALSE(PlayerProfile::ShouldStartBigger());
  EXPECT_FALSE(PlayerProfile::CurrentLevelIsRandom());
  EXPECT_EQ(PlayerProfile::Record().Version, 1);
  ASSERT_TRUE(PlayerProfile::Record().StatsData);
  EXPECT_EQ(PlayerProfile::Stats(), (StatsData{0, 0}));
  // Must come before the getter is called, because reading the list through LevelTrackDatas()
  // creates it in the record.
  EXPECT_FALSE(PlayerProfile::Record().LevelTrackDatas);
  EXPECT_TRUE(PlayerProfile::LevelTrackDatas().empty());
  EXPECT_TRUE(PlayerProfile::Record().LevelTrackDatas);  // created by the first read
  EXPECT_FALSE(Platform::AudioListener::pause());
  EXPECT_TRUE(Platform::Haptics::enabled());

  // Passing frames alone must not cause a save; losing focus does.
  Frames(10);
  EXPECT_FALSE(fs::exists(ProfilePath()));
  engine->NotifyFocus(false);
  ASSERT_TRUE(fs::exists(ProfilePath()));
  PlayerData saved = Stored();
  EXPECT_EQ(saved.Name, "Player");
  EXPECT_EQ(saved.Version, 1);
}

TEST_F(PlayerProfileTest, LoadsEveryStoredMemberAndAppliesTheSwitches) {
  PlayerData stored = ProfileTests::Typical();
  Store(stored);
  Boot();
  // Comparing dumps covers the whole record at once. The getter checks below then show that the
  // accessors hand out the loaded values.
  EXPECT_EQ(ProfileTests::Dump(PlayerProfile::Record()), ProfileTests::Dump(stored));
  EXPECT_EQ(PlayerProfile::Name(), "Runner");
  EXPECT_EQ(PlayerProfile::VisualLevelIndex(), 7);
  EXPECT_EQ(PlayerProfile::CurrentLevelIndex(), 3);
  EXPECT_TRUE(PlayerProfile::CurrentLevelIsRandom());
  ASSERT_EQ(PlayerProfile::LevelTrackDatas().size(), 3u);
  EXPECT_EQ(PlayerProfile::LevelTrackDatas()[0], (Data::Levels::LevelTrackData{"level_01", 4}));
  EXPECT_EQ(PlayerProfile::CurrentThemeId(), "desert");
  EXPECT_EQ(PlayerProfile::SoftCurrency(), 1234);
  EXPECT_EQ(PlayerProfile::RateUsSessionPlays(), 9);
  EXPECT_EQ(PlayerProfile::RateUsLastCancelTime(), 638400000000000000LL);
  EXPECT_EQ(PlayerProfile::TotalSessionsPlayed(), 42);
  EXPECT_EQ(PlayerProfile::Stats(), (StatsData{5, 11}));
  EXPECT_TRUE(PlayerProfile::ShouldStartBigger());
  EXPECT_TRUE(Platform::AudioListener::pause());  // sound disabled
  EXPECT_FALSE(Platform::Haptics::enabled());     // vibration disabled
}

// The content is held as a function, so the bytes are built when the test runs and not while the
// cases are being registered.
struct DamagedCase {
  const char* name;
  std::function<std::vector<std::uint8_t>()> bytes;
};
// GoogleTest finds this by argument type and prints the case name on failure; without it the
// report would show the raw bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class PlayerProfileDamagedFile : public PlayerProfileTest, public ::testing::WithParamInterface<DamagedCase> {};

// The file is moved aside during boot, as the log shows before any save is asked for. The later
// save then writes a new profile at the old path, and the damaged bytes must be found unchanged
// under the other name.
TEST_P(PlayerProfileDamagedFile, WarnsStartsFreshAndMovesTheFileAsideBeforeAnySave) {
  auto bytes = GetParam().bytes();
  Store(bytes);
  // Created before Boot so that warnings from loading are captured.
  Platform::LogCapture log;
  Boot();
  EXPECT_EQ(log.Count(LogLevel::Warning, kLoadWarning), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "). Using new instance; the unreadable file was moved to "), 1);
  EXPECT_EQ(PlayerProfile::Name(), "Player");
  EXPECT_EQ(PlayerProfile::SoftCurrency(), 0);
  EXPECT_EQ(PlayerProfile::Record().Version, 1);

  // A value that differs from the default proves that the file read back comes from this save.
  PlayerProfile::SetSoftCurrency(5);
  engine->NotifyPause(true);
  EXPECT_EQ(Stored().SoftCurrency, 5);
  const auto aside = SetAside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_NE(log.Count(LogLevel::Warning, aside[0].string()), 0) << "the warning names where the file went";
  EXPECT_TRUE(ProfileTests::ReadFile(aside[0]) == bytes);
}

// The lambda at the end supplies the last part of each test's name, so case names must be unique
// and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerProfileDamagedFile,
                         ::testing::Values(DamagedCase{"Truncated",
                                                       [] {
                                                         auto b =
                                                             PlayerDataFormatter().Serialize(ProfileTests::Typical());
                                                         // Keeps the first half, so the data starts out valid
                                                         // and breaks off midway.
                                                         b.resize(b.size() / 2);
                                                         return b;
                                                       }},
                                           DamagedCase{"Empty", [] { return std::vector<std::uint8_t>{}; }},
                                           DamagedCase{"NotAnObjectGraph",
                                                       [] {
                                                         // Readable text in a different format, which must be
                                                         // treated like any other unreadable file.
                                                         std::string text = "{\"Name\": \"json is not our format\"}";
                                                         return std::vector<std::uint8_t>(text.begin(), text.end());
                                                       }},
                                           DamagedCase{"AnotherRootType",
                                                       [] {
                                                         auto b =
                                                             PlayerDataFormatter().Serialize(ProfileTests::Typical());
                                                         // Rename the root class Profile.PlayerData to
                                                         // Profile.PlayerDatb.
                                                         std::string name = "Profile.PlayerData";
                                                         auto it =
                                                             std::search(b.begin(), b.end(), name.begin(), name.end());
                                                         // The name has 18 characters, so index 17 is its
                                                         // final letter. Swapping one letter keeps the length
                                                         // and everything after it in place, so the root type
                                                         // name is the only thing wrong with the data.
                                                         it[static_cast<std::ptrdiff_t>(name.size()) - 1] = 'b';
                                                         return b;
                                                       }}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PlayerProfileTest, AProfileWrittenUnderAnotherLibraryNameLoadsAndIsKept) {
  auto bytes = PlayerDataFormatter().Serialize(ProfileTests::Typical());
  // Another build of the same classes: its library has another name (and length).
  const std::string ours = PlayerDataFormatter::LibraryName;
  // This name has 67 characters, so its length still fits in the single prefix byte patched below.
  const std::string theirs = "Dashers.Game, Version=1.4.0.0, Culture=neutral, PublicKeyToken=null";
  auto it = std::search(bytes.begin(), bytes.end(), ours.begin(), ours.end());
  ASSERT_NE(it, bytes.end());
  // Confirms that the length sits in one byte just before the name; if the layout were different,
  // the patch below would damage the data and the test would prove nothing.
  ASSERT_EQ(it[-1], ours.size());  // the length prefix of the library name
  // The prefix must match the new name, or the reader would take too few or too many bytes and
  // misread the rest of the stream.
  it[-1] = static_cast<std::uint8_t>(theirs.size());
  // Erasing invalidates the old iterator, so the returned one, which marks where the name stood,
  // is used for the insertion.
  it = bytes.erase(it, it + static_cast<std::ptrdiff_t>(ours.size()));
  bytes.insert(it, theirs.begin(), theirs.end());
  Store(bytes);
  Platform::LogCapture log;
  Boot();
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_EQ(ProfileTests::Dump(PlayerProfile::Record()), ProfileTests::Dump(ProfileTests::Typical()));
}

// An unreadable file that cannot be moved aside is not written over: saving
// waits until it can be moved.
TEST_F(PlayerProfileTest, AnUnreadableFileThatCannotBeMovedAsideBlocksSavingUntilItCan) {
  const std::vector<std::uint8_t> bytes{0xEE, 0x01, 0x02};
  Store(bytes);
  Create();  // a new engine clears the seams
  // Has to be set before Boot, because loading already tries to move the file.
  Platform::DataFile::SimulateMoveAsideFailure(true);
  Platform::LogCapture log;
  Boot();
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "). Using new instance; the unreadable file stays in place and is not overwritten ("),
            1);
  PlayerProfile::SetSoftCurrency(11);
  // The save is refused, not merely delayed: the original bytes stay at the profile path and
  // nothing has been set aside.
  engine->NotifyPause(true);
  EXPECT_EQ(
      log.Count(LogLevel::Warning, "PlayerProfile:: Failed to save player data: the unreadable file stays in place"),
      1);
  EXPECT_TRUE(ProfileTests::ReadFile(ProfilePath()) == bytes);
  EXPECT_TRUE(SetAside().empty());

  Platform::DataFile::SimulateMoveAsideFailure(false);
  // Only one save attempt is made per frame, so the next trigger has to come in a later frame than
  // the refused one.
  Frames(1);
  engine->NotifyFocus(false);
  // The value set while saving was blocked is still in memory and reaches the disk now, after the
  // old file has been moved.
  EXPECT_EQ(Stored().SoftCurrency, 11);
  const auto aside = SetAside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(ProfileTests::ReadFile(aside[0]) == bytes);
}

TEST_F(PlayerProfileTest, OnlyTheNewestUnreadableFilesAreKept) {
  // Each round plants a different unreadable file, restarts so that loading sets it aside, and
  // then saves a fresh profile in its place. The second byte tells the rounds apart.
  for (std::uint8_t i = 1; i <= 5; ++i) {
    Store(std::vector<std::uint8_t>{0xEE, i});
    // Each set-aside file keeps its own time; make them distinct for the order.
    fs::last_write_time(ProfilePath(), fs::file_time_type::clock::now() - std::chrono::hours(10 - i));
    Restart();
    engine->NotifyPause(true);
  }
  const auto aside = SetAside();
  ASSERT_EQ(aside.size(), static_cast<std::size_t>(PlayerProfile::UnreadableKept));
  // Files come oldest first. With five made and three kept, the survivors carry 3, 4 and 5, so
  // changing the limit means changing the starting 3 here as well.
  for (std::size_t k = 0; k < aside.size(); ++k)
    EXPECT_TRUE(ProfileTests::ReadFile(aside[k]) == (std::vector<std::uint8_t>{0xEE, static_cast<std::uint8_t>(3 + k)}))
        << aside[k];
}

TEST_F(PlayerProfileTest, AnOversizedFileIsRefusedUnreadAndKept) {
  fs::create_directories(DataDir());
  {
    std::ofstream out(ProfilePath(), std::ios::binary);
    out << "x";
  }
  // One byte over the limit, 4194305 in all, is the smallest size that must be refused.
  fs::resize_file(ProfilePath(), PlayerProfile::MaxFileSize + 1);  // sparse: cheap to make
  Platform::LogCapture log;
  Boot();
  EXPECT_EQ(log.Count(LogLevel::Warning, "is larger than 4194304 bytes"), 1);
  EXPECT_EQ(PlayerProfile::Name(), "Player");
  engine->NotifyFocus(false);
  const auto aside = SetAside();
  ASSERT_EQ(aside.size(), 1u);
  // The matching size shows that the refused file was moved whole, without being cut to the limit.
  EXPECT_EQ(fs::file_size(aside[0]), PlayerProfile::MaxFileSize + 1);
  EXPECT_EQ(Stored().Name, "Player");
}

TEST_F(PlayerProfileTest, AFileJustWithinTheSizeLimitIsRead) {
  auto bytes = PlayerDataFormatter().Serialize(ProfileTests::Typical());
  PlayerData big = ProfileTests::Typical();
  // The first serialization measures the rest of the record, and the theme id is then stretched to
  // fill what remains. The 64 bytes of slack leave room for any extra bytes the longer string
  // needs in the encoding.
  big.CurrentThemeId = std::string(PlayerProfile::MaxFileSize - bytes.size() - 64, 't');
  bytes = PlayerDataFormatter().Serialize(big);
  ASSERT_LE(bytes.size(), PlayerProfile::MaxFileSize);
  // Guards the test itself: if the file ended up far below the limit, loading it would say nothing
  // about the boundary.
  ASSERT_GT(bytes.size(), PlayerProfile::MaxFileSize - 200);
  Store(bytes);
  Platform::LogCapture log;
  Boot();
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_EQ(PlayerProfile::CurrentThemeId().size(), big.CurrentThemeId->size());
}

// The stored name is optional so that a missing name and an empty one can be tested as separate
// cases.
struct NameCase {
  const char* name;
  std::optional<std::string> stored;
  std::string loaded;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class PlayerProfileName : public PlayerProfileTest, public ::testing::WithParamInterface<NameCase> {};

// Loading corrects the name silently: subscribers hear about names set through SetName, not about
// the repair of a stored one.
TEST_P(PlayerProfileName, IsCutOrDefaultedOnLoadWithoutTheSignal) {
  PlayerData d;
  d.Name = GetParam().stored;
  Store(d);
  Create();
  int fired = 0;
  // Subscribed between Create and Boot, since a signal raised during loading would otherwise be
  // missed.
  Data::Hub::PlayerNameChanged.Subscribe([&](const std::string&) { ++fired; });
  Boot();
  EXPECT_EQ(PlayerProfile::Name(), GetParam().loaded);
  EXPECT_EQ(fired, 0);
}

// Ten characters is the longest name kept, so fourteen letters lose their last four while exactly
// ten pass untouched. In the Unicode case 24 bytes become 20, where a cut at ten bytes would leave
// five letters.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerProfileName,
    ::testing::Values(
        NameCase{"FourteenCharacters", "ABCDEFGHIJKLMN", "ABCDEFGHIJ"},
        NameCase{"TenCharacters", "ABCDEFGHIJ", "ABCDEFGHIJ"}, NameCase{"Empty", "", "Player"},
        NameCase{"Absent", std::nullopt, "Player"},
        // Characters, not bytes: twelve two-byte letters keep ten.
        NameCase{"Unicode",
                 "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xBC\xC3\xBC",
                 "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6"}),
    [](const auto& p) { return std::string(p.param.name); });

class PlayerProfileVersion : public PlayerProfileTest, public ::testing::WithParamInterface<int> {};

// Older, newer and negative version numbers are all accepted: the number is replaced by 1 and no
// other member is reset.
TEST_P(PlayerProfileVersion, AnyStoredVersionBecomesTheCurrentOneAndTheRestIsKept) {
  PlayerData d = ProfileTests::Typical();
  d.Version = GetParam();
  Store(d);
  Boot();
  PlayerData expected = d;
  expected.Version = 1;
  EXPECT_EQ(ProfileTests::Dump(PlayerProfile::Record()), ProfileTests::Dump(expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerProfileVersion, ::testing::Values(0, 1, 2, -7));

// The limit is shared by focus and pause notices. Each step deletes the file first, so its
// presence afterwards shows whether a write took place.
TEST_F(PlayerProfileTest, SavesAtMostOncePerFrame) {
  Boot();
  Frames(1);
  engine->NotifyFocus(false);
  ASSERT_TRUE(fs::exists(ProfilePath()));
  fs::remove(ProfilePath());
  engine->NotifyPause(true);  // same frame: no second write
  EXPECT_FALSE(fs::exists(ProfilePath()));

  Frames(1);
  engine->NotifyFocus(false);  // a later frame writes again
  ASSERT_TRUE(fs::exists(ProfilePath()));
  fs::remove(ProfilePath());
  // Without this frame the pause would fall in the same frame as the save just made and be
  // skipped.
  Frames(1);
  engine->NotifyPause(true);
  EXPECT_TRUE(fs::exists(ProfilePath()));
}

// Both notices arrive with the opposite value to the ones that save, so no file may appear even
// though a frame has passed and the profile is loaded.
TEST_F(PlayerProfileTest, RegainingFocusOrResumingDoesNotSave) {
  Boot();
  Frames(1);
  engine->NotifyFocus(true);
  engine->NotifyPause(false);
  Frames(1);
  EXPECT_FALSE(fs::exists(ProfilePath()));
}

TEST_F(PlayerProfileTest, RefusesToSaveBeforeLoading) {
  Create();
  // The engine exists but has not booted. Were this value saved, a nearly empty record could
  // replace a good profile that was never read.
  PlayerProfile::SetSoftCurrency(50);
  // Called directly on the profile, so the refusal is shown to be its own and does not depend on
  // the engine holding back notices before boot.
  PlayerProfile::OnApplicationPause(true);
  PlayerProfile::OnApplicationFocus(false);
  EXPECT_FALSE(PlayerProfile::IsLoaded());
  EXPECT_FALSE(fs::exists(ProfilePath()));
}

TEST_F(PlayerProfileTest, ChangesSurviveARestartOnlyOnceSaved) {
  Boot();
  PlayerProfile::SetName("Zed");
  PlayerProfile::SetSoftCurrency(300);
  // The getter returns a reference to the list in the record, so adding to it changes what the
  // next save writes, with no setter involved.
  PlayerProfile::LevelTrackDatas().push_back({"level_05", 2});
  PlayerProfile::Stats().BestKills = 9;  // changed in place, as the stats tracker does
  PlayerProfile::SetTotalSessionsPlayed(4);
  // Shutting down does not save by itself; changes reach the disk only through a focus or pause
  // notice.
  Restart();  // never saved: nothing kept
  EXPECT_EQ(PlayerProfile::Name(), "Player");
  EXPECT_EQ(PlayerProfile::SoftCurrency(), 0);

  PlayerProfile::SetName("Zed");
  PlayerProfile::SetSoftCurrency(300);
  PlayerProfile::LevelTrackDatas().push_back({"level_05", 2});
  PlayerProfile::Stats().BestKills = 9;
  PlayerProfile::SetTotalSessionsPlayed(4);
  engine->NotifyPause(true);
  Restart();
  EXPECT_EQ(PlayerProfile::Name(), "Zed");
  EXPECT_EQ(PlayerProfile::SoftCurrency(), 300);
  // Exactly one entry shows that the one added before the unsaved restart is gone and did not
  // carry over in memory.
  ASSERT_EQ(PlayerProfile::LevelTrackDatas().size(), 1u);
  EXPECT_EQ(PlayerProfile::LevelTrackDatas()[0], (Data::Levels::LevelTrackData{"level_05", 2}));
  EXPECT_EQ(PlayerProfile::Stats().BestKills, 9);
  EXPECT_EQ(PlayerProfile::TotalSessionsPlayed(), 4);
}

// A save writes the whole record to a .tmp file and then renames it over the profile. If the
// process dies between the two steps, the profile path still holds the previous complete record.
TEST_F(PlayerProfileTest, AKillBetweenWritingAndRenamingLeavesTheOldProfile) {
  PlayerData old = ProfileTests::Typical();
  Store(old);
  Boot();
  PlayerProfile::SetSoftCurrency(999999);
  Platform::DataFile::SimulateKillBeforeRename(true);
  engine->NotifyPause(true);
  // The new record reached the disk only in the temporary file.
  EXPECT_EQ(PlayerDataFormatter().Deserialize(ProfileTests::ReadFile(ProfilePath().string() + ".tmp")).SoftCurrency,
            999999);
  EXPECT_EQ(Stored().SoftCurrency, old.SoftCurrency);

  Platform::LogCapture log;
  Restart();  // the next process
  // The leftover temporary file is not treated as damage, and its newer value of 999999 is not
  // picked up either.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_EQ(ProfileTests::Dump(PlayerProfile::Record()), ProfileTests::Dump(old));
  // The new engine has cleared the simulated kill, so this save runs through to the rename and the
  // .tmp file is gone afterwards.
  PlayerProfile::SetSoftCurrency(7);
  engine->NotifyFocus(false);
  EXPECT_EQ(Stored().SoftCurrency, 7);
  EXPECT_FALSE(fs::exists(ProfilePath().string() + ".tmp"));
}

TEST_F(PlayerProfileTest, APartialTemporaryFileFromAnEarlierCrashIsIgnoredAndReplaced) {
  Store(ProfileTests::Typical());
  // Three stray bytes stand in for a write cut short. Loading must not look at them, and the next
  // save must replace them instead of failing on the existing file.
  ProfileTests::WriteFile(ProfilePath().string() + ".tmp", {0x00, 0x01, 0x00});
  Boot();
  EXPECT_EQ(PlayerProfile::Name(), "Runner");
  engine->NotifyPause(true);
  EXPECT_EQ(Stored().Name, "Runner");
  EXPECT_FALSE(fs::exists(ProfilePath().string() + ".tmp"));
}

TEST_F(PlayerProfileTest, AFailedSaveIsLoggedAndRetriedAtTheNextTrigger) {
  // A plain file where the Data folder should be makes the save fail.
  ProfileTests::WriteFile(DataDir(), {1, 2, 3});
  Boot();
  PlayerProfile::SetSoftCurrency(42);
  // Started after Boot, so that only warnings from saving are counted.
  Platform::LogCapture log;
  engine->NotifyPause(true);
  EXPECT_EQ(log.Count(LogLevel::Warning, "PlayerProfile:: Failed to save player data: "), 1);
  // A failed attempt uses up the frame just as a successful one does, which keeps a pause and a
  // focus notice arriving together from logging the same failure twice.
  engine->NotifyFocus(false);  // same frame: no retry
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);

  // Removing the plain file lets the Data folder be created, so the next attempt can succeed.
  fs::remove(DataDir());
  Frames(1);
  engine->NotifyFocus(false);
  // Still one warning in total, so the retry succeeded without logging anything.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(Stored().SoftCurrency, 42);
}

// --- setters -----------------------------------------------------------------

TEST_F(PlayerProfileTest, VisualLevelIndexNeverGoesBelowZeroAndAnnouncesTheStoredValue) {
  Boot();
  std::vector<int> fired;
  Data::Hub::CurrentLevelChanged.Subscribe([&](int v) { fired.push_back(v); });
  // Subscribers get the value after clamping: -3 is stored as 0 and announced as 0, so a display
  // fed by the signal agrees with the getter.
  PlayerProfile::SetVisualLevelIndex(-3);
  EXPECT_EQ(PlayerProfile::VisualLevelIndex(), 0);
  PlayerProfile::SetVisualLevelIndex(5);
  EXPECT_EQ(PlayerProfile::VisualLevelIndex(), 5);
  EXPECT_EQ(fired, (std::vector<int>{0, 5}));
}

TEST_F(PlayerProfileTest, SoftCurrencyIsStoredUnclampedAndAnnounced) {
  Boot();
  std::vector<int> fired;
  Data::Hub::SoftCurrencyChanged.Subscribe([&](int v) { fired.push_back(v); });
  // Unlike the level index, a negative amount is neither raised to zero nor refused, and the
  // signal carries it as given.
  PlayerProfile::SetSoftCurrency(-40);
  EXPECT_EQ(PlayerProfile::SoftCurrency(), -40);
  EXPECT_EQ(fired, (std::vector<int>{-40}));
}

TEST_F(PlayerProfileTest, NameAndThemeSettersAnnounceTheNewValue) {
  Boot();
  std::vector<std::string> names, themes;
  // Each signal has its own list, so a setter that raised the wrong one would show up as an extra
  // or missing entry.
  Data::Hub::PlayerNameChanged.Subscribe([&](const std::string& v) { names.push_back(v); });
  Data::Hub::ThemeChanged.Subscribe([&](const std::string& v) { themes.push_back(v); });
  PlayerProfile::SetName("Kim");
  PlayerProfile::SetCurrentThemeId("ice");
  EXPECT_EQ(PlayerProfile::Name(), "Kim");
  EXPECT_EQ(PlayerProfile::CurrentThemeId(), "ice");
  EXPECT_EQ(names, (std::vector<std::string>{"Kim"}));
  EXPECT_EQ(themes, (std::vector<std::string>{"ice"}));
}

TEST_F(PlayerProfileTest, SwitchesAreAppliedBeforeTheirSignals) {
  Boot();
  std::vector<std::pair<bool, bool>> sound, vibration;  // (value, engine state seen by the handler)
  // The handler reads the engine state while the signal is being raised, so a setter that
  // announced first and applied later would record the old state.
  Data::Hub::SoundDisabled.Subscribe([&](bool v) { sound.push_back({v, Platform::AudioListener::pause()}); });
  Data::Hub::VibrationDisabled.Subscribe([&](bool v) { vibration.push_back({v, Platform::Haptics::enabled()}); });
  PlayerProfile::SetSoundDisabled(true);
  PlayerProfile::SetVibrationDisabled(true);
  PlayerProfile::SetSoundDisabled(false);
  PlayerProfile::SetVibrationDisabled(false);
  // For sound the two values agree, because disabling it pauses the listener. For vibration they
  // are opposite, because the engine flag says enabled while the setting says disabled.
  EXPECT_EQ(sound, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}));
  EXPECT_EQ(vibration, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
}

TEST_F(PlayerProfileTest, VibrationSwitchGatesHapticPulses) {
  Boot();
  Platform::Haptics::MediumPulse();
  PlayerProfile::SetVibrationDisabled(true);
  Platform::Haptics::MediumPulse();
  // Two pulses were requested and one counted: the request made while vibration was disabled is
  // dropped.
  EXPECT_EQ(Platform::Haptics::pulseCount(), 1);
}

}  // namespace
