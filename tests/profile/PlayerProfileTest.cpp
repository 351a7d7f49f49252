/*
 * Exercises loading, saving and changing the player profile by running a headless engine against a
 * temporary data directory. The profile is static state shared by the process, so a test drives it
 * through engine boot, frames and focus or pause notices, then reads its getters or parses the
 * file on disk. A usual test prepares the file, sets up log captures, subscriptions or simulated
 * failures, boots, changes something, ends a frame or sends a notice, and checks the result.
 * Destroying the engine and booting another stands for a new process, which leaves the file as the
 * only way for a value to survive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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

// The opening of the load warning up to its bracket. The reason that follows differs from case to
// case, so tests match this part and the tail of the message separately.
const char* kLoadWarning = "PlayerProfile:: Failed to load player data (";

// A fresh data directory per test; the engine is built and booted on demand so
// that a test can prepare files and subscriptions first.
class PlayerProfileTest : public ::testing::Test {
 protected:
  // The data path is a process-wide setting. It is remembered here and redirected before an engine
  // exists, so that a boot cannot touch the directory used before the test.
  PlayerProfileTest() {
    _previousDataPath = Platform::Application::persistentDataPath();
    Platform::Application::SetPersistentDataPath(dir.path().string());
  }
  // The engine goes first, while the path still points at the temporary directory; the old path
  // comes back only once no engine of this test is left.
  ~PlayerProfileTest() override {
    Shutdown();
    Platform::Application::SetPersistentDataPath(_previousDataPath);
  }

  // A new engine (as a new process would have), not yet booted.
  void Create() {
    // Assigning a new engine over the old one would construct the second before destroying the
    // first. Shutting down beforehand keeps two engines from existing at once.
    Shutdown();
    engine = std::make_unique<Platform::Engine>();
    host = std::make_unique<Platform::HeadlessHost>(*engine);
  }
  void Boot() {
    // An engine already made by Create() is kept, because a test may have subscribed to signals or
    // switched on a simulated failure between the two calls.
    if (!engine) Create();
    engine->Boot();
  }
  void Restart() {
    // The old engine is dropped without a focus or pause notice, so changes that have not reached
    // the disk by now are gone, as they would be after a kill.
    Create();
    Boot();
  }
  void Shutdown() {
    // The host was built on a reference to the engine, so it has to be destroyed before the engine
    // is.
    host.reset();
    engine.reset();
  }
  // Needs a host, so Create() or Boot() must have run before it.
  void Frames(int n) { host->RunFrames(n); }

  fs::path DataDir() const { return dir.path() / "Data"; }
  fs::path ProfilePath() const { return DataDir() / "PlayerData.dat"; }
  // Writes raw bytes, so a test can store content that the formatter would not produce. The folder
  // is created first because a fresh test directory does not contain it.
  void Store(const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(DataDir());
    ProfileTests::WriteFile(ProfilePath(), bytes);
  }
  void Store(const PlayerData& d) { Store(PlayerDataFormatter().Serialize(d)); }
  // Parses the file itself rather than asking PlayerProfile, so a check made with it proves what
  // was written and not merely what is in memory.
  PlayerData Stored() const { return PlayerDataFormatter().Deserialize(ProfileTests::ReadFile(ProfilePath())); }
  // Temporary files of the profile's saves that are still on the disk.
  std::vector<fs::path> Temps() const {
    std::vector<fs::path> found;
    // The entries are names in the folder and links are not followed, so a symbolic link with a
    // matching name is found too. The folder must exist, or the iterator throws. Searching
    // backwards from position 0 can match only at the start of the name, which makes it a prefix
    // test.
    for (const auto& e : fs::directory_iterator(DataDir()))
      if (e.path().filename().string().rfind("PlayerData.dat.tmp", 0) == 0) found.push_back(e.path());
    return found;
  }
  // The unreadable profiles moved out of the way, oldest first.
  std::vector<fs::path> SetAside() const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(DataDir()))
      if (e.path().filename().string().rfind("PlayerData.dat.unreadable-", 0) == 0) found.push_back(e.path());
    // The order comes from the modification time and not from the name. Files with equal times
    // have no defined order, so a test that relies on positions must give them distinct times.
    std::sort(found.begin(), found.end(),
              [](const fs::path& a, const fs::path& b) { return fs::last_write_time(a) < fs::last_write_time(b); });
    return found;
  }

  // Members are destroyed in reverse order, so the directory, declared first, outlives the engine
  // and the host that use it.
  ProfileTests::TempDir dir;
  std::unique_ptr<Platform::Engine> engine;
  std::unique_ptr<Platform::HeadlessHost> host;

 private:
  std::string _previousDataPath;
};

TEST_F(PlayerProfileTest, FirstStartGivesDefaultsAndWritesNothingUntilFocusIsLost) {
  Create();
  bool loadedBeforeScene = false;
  // The callback receives the scene during boot, which makes it the place to see that the profile
  // was loaded before scene code could ask for it.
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
  // This check has to come before the LevelTrackDatas() getter is called, because the getter
  // creates the missing list and the record would then no longer show it as absent.
  EXPECT_FALSE(PlayerProfile::Record().LevelTrackDatas);
  EXPECT_TRUE(PlayerProfile::LevelTrackDatas().empty());
  EXPECT_TRUE(PlayerProfile::Record().LevelTrackDatas);  // created by the first read
  EXPECT_FALSE(Platform::AudioListener::pause());
  EXPECT_TRUE(Platform::Haptics::enabled());

  Frames(10);
  EXPECT_FALSE(fs::exists(ProfilePath()));
  // Losing focus writes the record even though nothing was changed, while the ten frames before it
  // wrote nothing. The defaults therefore reach the disk with the first focus loss.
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
  // Comparing dumps covers the record as a whole; the getters below then show that each of them
  // reads the right member, using values that differ from the defaults.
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

// The bytes come from a function, so they are built when the test runs and not when the cases are
// registered.
struct DamagedCase {
  const char* name;
  std::function<std::vector<std::uint8_t>()> bytes;
};
// GoogleTest finds this overload by argument lookup and prints the case name in its messages, in
// place of a raw dump of the struct.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class PlayerProfileDamagedFile : public PlayerProfileTest, public ::testing::WithParamInterface<DamagedCase> {};

// A file that exists but has no bytes counts as damaged here, just like a truncated one, foreign
// text or a wrong root class.
TEST_P(PlayerProfileDamagedFile, WarnsStartsFreshAndMovesTheFileAsideBeforeAnySave) {
  auto bytes = GetParam().bytes();
  Store(bytes);
  // The capture must start before Boot(), since the warning is written during loading.
  Platform::LogCapture log;
  Boot();
  EXPECT_EQ(log.Count(LogLevel::Warning, kLoadWarning), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "). Using new instance; the unreadable file was moved to "), 1);
  EXPECT_EQ(PlayerProfile::Name(), "Player");
  EXPECT_EQ(PlayerProfile::SoftCurrency(), 0);
  EXPECT_EQ(PlayerProfile::Record().Version, 1);

  // A change and a save follow so that both files can be checked: the normal path must now hold
  // the new record, and the moved file must still hold the original bytes.
  PlayerProfile::SetSoftCurrency(5);
  engine->NotifyPause(true);
  EXPECT_EQ(Stored().SoftCurrency, 5);
  const auto aside = SetAside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_NE(log.Count(LogLevel::Warning, aside[0].string()), 0) << "the warning names where the file went";
  EXPECT_TRUE(ProfileTests::ReadFile(aside[0]) == bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerProfileDamagedFile,
                         ::testing::Values(DamagedCase{"Truncated",
                                                       [] {
                                                         auto b =
                                                             PlayerDataFormatter().Serialize(ProfileTests::Typical());
                                                         // Cutting at half leaves a correct beginning, so
                                                         // reading fails only partway through the data.
                                                         b.resize(b.size() / 2);
                                                         return b;
                                                       }},
                                           DamagedCase{"Empty", [] { return std::vector<std::uint8_t>{}; }},
                                           DamagedCase{"NotAnObjectGraph",
                                                       [] {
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
                                                         // Only the last letter changes, index 17 of 18
                                                         // characters, so the length stored in front of the
                                                         // name stays correct and the wrong class name is the
                                                         // only damage.
                                                         it[static_cast<std::ptrdiff_t>(name.size()) - 1] = 'b';
                                                         return b;
                                                       }}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PlayerProfileTest, AProfileWrittenUnderAnotherLibraryNameLoadsAndIsKept) {
  auto bytes = PlayerDataFormatter().Serialize(ProfileTests::Typical());
  // Another build of the same classes: its library has another name (and length).
  const std::string ours = PlayerDataFormatter::LibraryName;
  const std::string theirs = "Dashers.Game, Version=1.4.0.0, Culture=neutral, PublicKeyToken=null";
  // The name is replaced by hand in the serialized bytes. The byte just before it holds its length
  // and is set to 67 for the new name. The erase then returns the position where the new text
  // goes. Without the matching length, everything after the name would be read from the wrong
  // offset.
  auto it = std::search(bytes.begin(), bytes.end(), ours.begin(), ours.end());
  ASSERT_NE(it, bytes.end());
  ASSERT_EQ(it[-1], ours.size());  // the length prefix of the library name
  it[-1] = static_cast<std::uint8_t>(theirs.size());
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
  // This has to stand between Create() and Boot(). Earlier, the new engine would clear it; later,
  // loading would already have moved the file aside.
  Platform::DataFile::SimulateMoveAsideFailure(true);
  Platform::LogCapture log;
  Boot();
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "). Using new instance; the unreadable file stays in place and is not overwritten ("),
            1);
  // Loading did not fail as a whole: the game runs on with a new record that can be changed. Only
  // the write is refused, with its own warning, and the unreadable bytes stay exactly as they
  // were.
  PlayerProfile::SetSoftCurrency(11);
  engine->NotifyPause(true);
  EXPECT_EQ(
      log.Count(LogLevel::Warning, "PlayerProfile:: Failed to save player data: the unreadable file stays in place"),
      1);
  EXPECT_TRUE(ProfileTests::ReadFile(ProfilePath()) == bytes);
  EXPECT_TRUE(SetAside().empty());

  Platform::DataFile::SimulateMoveAsideFailure(false);
  // One save attempt is allowed in a frame and the pause above used it, so a new frame has to
  // begin before the focus loss can try again.
  Frames(1);
  engine->NotifyFocus(false);
  EXPECT_EQ(Stored().SoftCurrency, 11);
  const auto aside = SetAside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(ProfileTests::ReadFile(aside[0]) == bytes);
}

TEST_F(PlayerProfileTest, OnlyTheNewestUnreadableFilesAreKept) {
  // The files are dated 10 - i hours back, so the first is nine hours old and the fifth five: a
  // higher second byte means a newer file. Each round boots on the bad file, then saves a good
  // one, which the next Store() overwrites.
  for (std::uint8_t i = 1; i <= 5; ++i) {
    Store(std::vector<std::uint8_t>{0xEE, i});
    // Each set-aside file keeps its own time; make them distinct for the order.
    fs::last_write_time(ProfilePath(), fs::file_time_type::clock::now() - std::chrono::hours(10 - i));
    Restart();
    engine->NotifyPause(true);
  }
  const auto aside = SetAside();
  ASSERT_EQ(aside.size(), static_cast<std::size_t>(PlayerProfile::UnreadableKept));
  // Of the five files the newest three remain, so positions 0, 1 and 2 hold the second bytes 3, 4
  // and 5. The 3 in the expected value depends on UnreadableKept and has to change with it.
  for (std::size_t k = 0; k < aside.size(); ++k)
    EXPECT_TRUE(ProfileTests::ReadFile(aside[k]) == (std::vector<std::uint8_t>{0xEE, static_cast<std::uint8_t>(3 + k)}))
        << aside[k];
}

TEST_F(PlayerProfileTest, AnOversizedFileIsRefusedUnreadAndKept) {
  fs::create_directories(DataDir());
  {
    // Resizing works only on an existing file, so one byte is written first. The inner block
    // closes the stream before the size is changed.
    std::ofstream out(ProfilePath(), std::ios::binary);
    out << "x";
  }
  fs::resize_file(ProfilePath(), PlayerProfile::MaxFileSize + 1);  // sparse: cheap to make
  Platform::LogCapture log;
  Boot();
  // The limit is spelled out in the expected text, so changing MaxFileSize means changing this
  // line as well.
  EXPECT_EQ(log.Count(LogLevel::Warning, "is larger than 4194304 bytes"), 1);
  EXPECT_EQ(PlayerProfile::Name(), "Player");
  engine->NotifyFocus(false);
  const auto aside = SetAside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(fs::file_size(aside[0]), PlayerProfile::MaxFileSize + 1);
  EXPECT_EQ(Stored().Name, "Player");
}

TEST_F(PlayerProfileTest, AFileJustWithinTheSizeLimitIsRead) {
  auto bytes = PlayerDataFormatter().Serialize(ProfileTests::Typical());
  PlayerData big = ProfileTests::Typical();
  // The theme name fills the file up to just below the limit. The typical record already counts
  // the six letters of "desert", so replacing them ends about 64 + 6 = 70 bytes short, less a few
  // bytes for a longer length field. The two asserts below confirm that the result lies within 200
  // bytes of the limit without passing it.
  big.CurrentThemeId = std::string(PlayerProfile::MaxFileSize - bytes.size() - 64, 't');
  bytes = PlayerDataFormatter().Serialize(big);
  ASSERT_LE(bytes.size(), PlayerProfile::MaxFileSize);
  ASSERT_GT(bytes.size(), PlayerProfile::MaxFileSize - 200);
  Store(bytes);
  Platform::LogCapture log;
  Boot();
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_EQ(PlayerProfile::CurrentThemeId().size(), big.CurrentThemeId->size());
}

// The stored name is optional in order to tell a missing name from an empty one. Both load as
// "Player".
struct NameCase {
  const char* name;
  std::optional<std::string> stored;
  std::string loaded;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class PlayerProfileName : public PlayerProfileTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(PlayerProfileName, IsCutOrDefaultedOnLoadWithoutTheSignal) {
  PlayerData d;
  d.Name = GetParam().stored;
  Store(d);
  Create();
  int fired = 0;
  // Subscribing before Boot() is what gives the zero below its meaning: a signal sent while
  // loading corrects the name would be counted.
  Data::Hub::PlayerNameChanged.Subscribe([&](const std::string&) { ++fired; });
  Boot();
  EXPECT_EQ(PlayerProfile::Name(), GetParam().loaded);
  EXPECT_EQ(fired, 0);
}

// The last argument turns the case name into the test name, so names must be unique and made of
// letters and digits. In the Unicode case 24 bytes become 20; cutting at ten bytes would have left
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

struct VersionCase {
  int stored;
  int loaded;
};
class PlayerProfileVersion : public PlayerProfileTest, public ::testing::WithParamInterface<VersionCase> {};

// An older layout is brought up to this one; a newer build's version is kept
// (and written back), so that build still knows what it wrote.
TEST_P(PlayerProfileVersion, AnOlderVersionBecomesTheCurrentOneANewerOneIsKept) {
  PlayerData d = ProfileTests::Typical();
  d.Version = GetParam().stored;
  Store(d);
  Boot();
  // The expected record differs from the stored one in the version alone, so the dump comparison
  // also shows that raising the version alters no other member.
  PlayerData expected = d;
  expected.Version = GetParam().loaded;
  EXPECT_EQ(ProfileTests::Dump(PlayerProfile::Record()), ProfileTests::Dump(expected));
  PlayerProfile::SetSoftCurrency(5);
  engine->NotifyPause(true);
  EXPECT_EQ(Stored().Version, GetParam().loaded);
}

// The loaded version is the larger of the stored one and 1, so 0 and -7 become 1, while 2 and 99
// stay.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerProfileVersion,
                         ::testing::Values(VersionCase{0, 1}, VersionCase{-7, 1}, VersionCase{1, 1}, VersionCase{2, 2},
                                           VersionCase{99, 99}));

// What a newer build stored and this one does not know survives this build's saves.
TEST_F(PlayerProfileTest, MembersOfANewerBuildSurviveASave) {
  auto bytes = PlayerDataFormatter().Serialize(ProfileTests::Typical());
  // Same-length renames make members this build does not know: a bool, and a
  // whole object graph (the list, its array and records).
  auto rename = [&bytes](std::string from, std::string to) {
    // The first occurrence is overwritten in place, so both names must have the same length; a
    // longer one would run into the bytes behind it. A failed assert leaves only this lambda and
    // not the test.
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    ASSERT_NE(at, bytes.end()) << from;
    std::copy(to.begin(), to.end(), at);
  };
  rename("HasNoAds", "HasNoAdz");
  rename("LevelTrackDatas", "LevelTrackDatax");
  Store(bytes);
  Boot();
  PlayerProfile::SetSoftCurrency(3);
  engine->NotifyPause(true);
  Restart();
  EXPECT_EQ(PlayerProfile::SoftCurrency(), 3);
  const PlayerData& back = PlayerProfile::Record();
  // One kept entry for each of the two renamed members. The comparison below sets what went
  // through load, save and load again against a direct parse of the original bytes.
  ASSERT_EQ(back.Kept.root.size(), 2u);
  PlayerData newer = PlayerDataFormatter().Deserialize(bytes);
  EXPECT_TRUE(back.Kept == newer.Kept);
  auto text = ProfileTests::ReadFile(ProfilePath());
  // Searching the raw file shows the data on disk itself. "level_02" lies inside the records of
  // the unknown list, so finding it means that the nested content was written too and not only the
  // member name.
  for (const char* kept : {"HasNoAdz", "LevelTrackDatax", "level_02"})
    EXPECT_NE(std::search(text.begin(), text.end(), kept, kept + std::strlen(kept)), text.end()) << kept;
}

// --- saving whenever the record changes ----------------------------------------

struct ChangeCase {
  // Both functions use only the static profile interface and capture nothing, so one can run
  // before the restart and the other after it, against a different engine.
  const char* name;
  std::function<void()> change;
  std::function<bool()> kept;  // after a restart
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class PlayerProfileChange : public PlayerProfileTest, public ::testing::WithParamInterface<ChangeCase> {};

// A change the player would miss is on the disk once its frame ends: a kill
// of the process right after that loses nothing.
TEST_P(PlayerProfileChange, IsSavedAtTheEndOfItsFrame) {
  Boot();
  // Two quiet frames put the change well after the boot, so the save seen later cannot come from
  // starting up.
  Frames(2);
  GetParam().change();
  Frames(1);
  Restart();  // no focus loss, no pause: as after a kill
  EXPECT_TRUE(GetParam().kept());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerProfileChange,
    ::testing::Values(
        ChangeCase{"Reward", [] { PlayerProfile::AddSoftCurrency(40); },
                   [] { return PlayerProfile::SoftCurrency() == 40; }},
        ChangeCase{"LevelWon", [] { PlayerProfile::SetVisualLevelIndex(1); },
                   [] { return PlayerProfile::VisualLevelIndex() == 1; }},
        ChangeCase{"Purchase", [] { PlayerProfile::SetShouldStartBigger(true); },
                   [] { return PlayerProfile::ShouldStartBigger(); }},
        ChangeCase{"Rename", [] { PlayerProfile::SetName("Ivy"); }, [] { return PlayerProfile::Name() == "Ivy"; }},
        ChangeCase{"SoundSwitch", [] { PlayerProfile::SetSoundDisabled(true); },
                   [] { return PlayerProfile::SoundDisabled(); }},
        ChangeCase{"VibrationSwitch", [] { PlayerProfile::SetVibrationDisabled(true); },
                   [] { return PlayerProfile::VibrationDisabled(); }},
        ChangeCase{"BestKillsWithTheResult",
                   [] {
                     // Setting BestKills does not cause a save by itself. The reward does, and
                     // since the record is written as a whole, the kills go to disk with it.
                     PlayerProfile::Stats().BestKills = 4;  // in place, during the match
                     PlayerProfile::AddSoftCurrency(20);    // the match's reward
                   },
                   [] { return PlayerProfile::Stats().BestKills == 4 && PlayerProfile::SoftCurrency() == 20; }},
        ChangeCase{"LevelStartedInPlace",
                   [] {
                     // No setter runs here: the entry is added through the returned reference, and
                     // the end of the frame still has to notice that the list has grown.
                     PlayerProfile::LevelTrackDatas().push_back({"level_03", 1});
                   },
                   [] { return PlayerProfile::LevelTrackDatas().size() == 1; }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PlayerProfileTest, NothingIsWrittenWhileNothingAPlayerWouldMissChanges) {
  Boot();
  Frames(3);
  PlayerProfile::Stats().Kills = 2;  // kills during a match: written with its result
  PlayerProfile::Stats().BestKills = 2;
  (void)PlayerProfile::LevelTrackDatas();  // created empty on first read
  Frames(3);
  EXPECT_FALSE(fs::exists(ProfilePath()));
}

TEST_F(PlayerProfileTest, ChangesInOneFrameAreWrittenOnceAndAFailedSaveWaitsForTheNextChange) {
  // With a plain file at its path the folder cannot be created, so a save fails until that file is
  // removed.
  ProfileTests::WriteFile(DataDir(), {1, 2, 3});  // a file where the folder should be
  Boot();
  Platform::LogCapture log;
  PlayerProfile::AddSoftCurrency(10);
  PlayerProfile::SetVisualLevelIndex(2);
  Frames(3);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Failed to save player data"), 1);  // not once a frame
  fs::remove(DataDir());
  // Nothing more is tried until this call. The earlier changes stayed in memory, so the one
  // successful write contains 10 + 1 = 11 coins and level index 2 together.
  PlayerProfile::AddSoftCurrency(1);
  Frames(1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(Stored().SoftCurrency, 11);
  EXPECT_EQ(Stored().VisualLevelIndex, 2);
}

// --- ranges ------------------------------------------------------------------

TEST_F(PlayerProfileTest, OutOfRangeMembersAreLoggedAndClampedOnLoad) {
  PlayerData d = ProfileTests::Typical();
  d.VisualLevelIndex = INT32_MAX;
  d.CurrentLevelIndex = -4;
  d.LeftLevelsToChangeTheme = INT32_MIN;
  d.SoftCurrency = -1;
  d.RateUsSessionPlays = -2;
  d.TotalSessionsPlayed = PlayerProfile::MaxCount + 1;
  d.LevelTrackDatas = std::vector<Data::Levels::LevelTrackData>{{"a", -5}, {"b", PlayerProfile::MaxCount}};
  d.StatsData = StatsData{-1, INT32_MAX};
  Store(d);
  Platform::LogCapture log;
  Boot();
  const PlayerData& r = PlayerProfile::Record();
  EXPECT_EQ(r.VisualLevelIndex, PlayerProfile::MaxCount);
  EXPECT_EQ(r.CurrentLevelIndex, 0);
  EXPECT_EQ(r.LeftLevelsToChangeTheme, 0);
  EXPECT_EQ(r.SoftCurrency, 0);
  EXPECT_EQ(r.RateUsSessionPlays, 0);
  EXPECT_EQ(r.TotalSessionsPlayed, PlayerProfile::MaxCount);
  EXPECT_EQ((*r.LevelTrackDatas)[0].PassageCount, 0);
  EXPECT_EQ((*r.LevelTrackDatas)[1].PassageCount, PlayerProfile::MaxCount);  // on the limit: kept
  EXPECT_EQ(*r.StatsData, (StatsData{0, PlayerProfile::MaxCount}));
  // One warning for each value out of range: six plain members, the passage count of "a" and the
  // two stats. The count of "b" sits exactly on the limit and gives none.
  EXPECT_EQ(log.Count(LogLevel::Warning, "PlayerProfile:: "), 9);
  EXPECT_EQ(log.Count(LogLevel::Warning, "VisualLevelIndex 2147483647 is outside [0, 1000000000]"), 1);
  // One more win or match from the top cannot wrap around.
  PlayerProfile::SetVisualLevelIndex(PlayerProfile::VisualLevelIndex() + 1);
  // The setter received 1000000001, which still fits a 32-bit integer, and stored the limit.
  // Keeping the limit far below INT32_MAX is what leaves room for such a step.
  EXPECT_EQ(PlayerProfile::VisualLevelIndex(), PlayerProfile::MaxCount);
}

TEST_F(PlayerProfileTest, SoftCurrencySaturatesInsteadOfWrapping) {
  Boot();
  std::vector<int> fired;
  Data::Hub::SoftCurrencyChanged.Subscribe([&](int v) { fired.push_back(v); });
  // From five below the maximum, adding 5 lands exactly on it and adding 100 stays there. In the
  // other direction, -10 plus INT32_MIN stops at INT32_MIN. A call that leaves the value as it was
  // is announced all the same, which is why six calls give six signals.
  PlayerProfile::SetSoftCurrency(INT32_MAX - 5);
  PlayerProfile::AddSoftCurrency(5);
  EXPECT_EQ(PlayerProfile::SoftCurrency(), INT32_MAX);
  PlayerProfile::AddSoftCurrency(100);
  EXPECT_EQ(PlayerProfile::SoftCurrency(), INT32_MAX);
  PlayerProfile::SetSoftCurrency(-10);
  PlayerProfile::AddSoftCurrency(INT32_MIN);
  EXPECT_EQ(PlayerProfile::SoftCurrency(), INT32_MIN);
  PlayerProfile::AddSoftCurrency(-3);
  EXPECT_EQ(PlayerProfile::SoftCurrency(), INT32_MIN);
  EXPECT_EQ(fired, (std::vector<int>{INT32_MAX - 5, INT32_MAX, INT32_MAX, -10, INT32_MIN, INT32_MIN}));
}

TEST_F(PlayerProfileTest, SavesAtMostOncePerFrame) {
  Boot();
  Frames(1);
  engine->NotifyFocus(false);
  ASSERT_TRUE(fs::exists(ProfilePath()));
  // Deleting the file makes a second write visible: if the pause saved again in this frame, the
  // file would be back.
  fs::remove(ProfilePath());
  engine->NotifyPause(true);  // same frame: no second write
  EXPECT_FALSE(fs::exists(ProfilePath()));

  Frames(1);
  engine->NotifyFocus(false);  // a later frame writes again
  ASSERT_TRUE(fs::exists(ProfilePath()));
  fs::remove(ProfilePath());
  Frames(1);
  engine->NotifyPause(true);
  EXPECT_TRUE(fs::exists(ProfilePath()));
}

TEST_F(PlayerProfileTest, RegainingFocusOrResumingDoesNotSave) {
  Boot();
  Frames(1);
  // Engines report both directions of focus and pause; only losing focus and entering pause may
  // write.
  engine->NotifyFocus(true);
  engine->NotifyPause(false);
  Frames(1);
  EXPECT_FALSE(fs::exists(ProfilePath()));
}

TEST_F(PlayerProfileTest, RefusesToSaveBeforeLoading) {
  Create();
  PlayerProfile::SetSoftCurrency(50);
  // The handlers are called directly because the engine has not booted. Saving at this point would
  // put a record that was never loaded in the place of the player's real file.
  PlayerProfile::OnApplicationPause(true);
  PlayerProfile::OnApplicationFocus(false);
  EXPECT_FALSE(PlayerProfile::IsLoaded());
  EXPECT_FALSE(fs::exists(ProfilePath()));
}

TEST_F(PlayerProfileTest, ChangesSurviveARestartOnlyOnceSaved) {
  Boot();
  PlayerProfile::SetName("Zed");
  PlayerProfile::SetSoftCurrency(300);
  PlayerProfile::LevelTrackDatas().push_back({"level_05", 2});
  PlayerProfile::Stats().BestKills = 9;  // changed in place, as the stats tracker does
  PlayerProfile::SetTotalSessionsPlayed(4);
  // No frame has ended since the changes, so even those that would be saved at the end of a frame
  // are lost.
  Restart();  // never saved: nothing kept
  EXPECT_EQ(PlayerProfile::Name(), "Player");
  EXPECT_EQ(PlayerProfile::SoftCurrency(), 0);

  PlayerProfile::SetName("Zed");
  PlayerProfile::SetSoftCurrency(300);
  PlayerProfile::LevelTrackDatas().push_back({"level_05", 2});
  PlayerProfile::Stats().BestKills = 9;
  PlayerProfile::SetTotalSessionsPlayed(4);
  // The pause writes at once, without waiting for the frame to end, and takes the list entry and
  // the kills that were changed in place along with it.
  engine->NotifyPause(true);
  Restart();
  EXPECT_EQ(PlayerProfile::Name(), "Zed");
  EXPECT_EQ(PlayerProfile::SoftCurrency(), 300);
  ASSERT_EQ(PlayerProfile::LevelTrackDatas().size(), 1u);
  EXPECT_EQ(PlayerProfile::LevelTrackDatas()[0], (Data::Levels::LevelTrackData{"level_05", 2}));
  EXPECT_EQ(PlayerProfile::Stats().BestKills, 9);
  EXPECT_EQ(PlayerProfile::TotalSessionsPlayed(), 4);
}

TEST_F(PlayerProfileTest, AKillBetweenWritingAndRenamingLeavesTheOldProfile) {
  PlayerData old = ProfileTests::Typical();
  Store(old);
  Boot();
  PlayerProfile::SetSoftCurrency(999999);
  // The save writes its temporary file in full and then stops before the rename, so the normal
  // path keeps the previous record.
  Platform::DataFile::SimulateKillBeforeRename(true);
  engine->NotifyPause(true);
  // The new record reached the disk only in the temporary file.
  ASSERT_EQ(Temps().size(), 1u);
  EXPECT_EQ(PlayerDataFormatter().Deserialize(ProfileTests::ReadFile(Temps()[0])).SoftCurrency, 999999);
  EXPECT_EQ(Stored().SoftCurrency, old.SoftCurrency);

  Platform::LogCapture log;
  Restart();  // the next process
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_EQ(ProfileTests::Dump(PlayerProfile::Record()), ProfileTests::Dump(old));
  EXPECT_TRUE(Temps().empty());  // what the killed run left is cleared away
  // The new engine has cleared the simulated kill, so this save runs to its end and its temporary
  // file becomes the profile.
  PlayerProfile::SetSoftCurrency(7);
  engine->NotifyFocus(false);
  EXPECT_EQ(Stored().SoftCurrency, 7);
  EXPECT_TRUE(Temps().empty());
}

// Leftover temporary files, a torn one and a planted link among them, are
// removed at the start; the link's target is never written or removed.
TEST_F(PlayerProfileTest, LeftoverTemporaryFilesAreRemovedAndALinkAmongThemIsNeverFollowed) {
  Store(ProfileTests::Typical());
  ProfileTests::WriteFile(ProfilePath().string() + ".tmp-a1b2c3", {0x00, 0x01, 0x00});
  const fs::path victim = dir.path() / "victim.txt";
  ProfileTests::WriteFile(victim, {'k', 'e', 'e', 'p'});
  // The link has the name of a leftover temporary file but points outside the data folder.
  // Removing it must take away the link alone.
  fs::create_symlink(victim, ProfilePath().string() + ".tmp-zzzzzz");
  Boot();
  EXPECT_EQ(PlayerProfile::Name(), "Runner");
  EXPECT_TRUE(Temps().empty());
  engine->NotifyPause(true);
  EXPECT_EQ(Stored().Name, "Runner");
  // A save that reused the link as its temporary file would have renamed it into place, leaving
  // the profile itself as a link to the other file.
  EXPECT_FALSE(fs::is_symlink(ProfilePath()));
  EXPECT_EQ(ProfileTests::ReadFile(victim), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
}

TEST_F(PlayerProfileTest, AFailedSaveIsLoggedAndRetriedAtTheNextTrigger) {
  // A plain file where the Data folder should be makes the save fail.
  ProfileTests::WriteFile(DataDir(), {1, 2, 3});
  Boot();
  PlayerProfile::SetSoftCurrency(42);
  // The capture starts after Boot(), so that whatever loading logs with the folder blocked is not
  // counted.
  Platform::LogCapture log;
  engine->NotifyPause(true);
  EXPECT_EQ(log.Count(LogLevel::Warning, "PlayerProfile:: Failed to save player data: "), 1);
  engine->NotifyFocus(false);  // same frame: no retry
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);

  fs::remove(DataDir());
  Frames(1);
  // No value has changed since the failure; the focus loss alone is enough to try again, and the
  // warning count stays at one because this attempt succeeds.
  engine->NotifyFocus(false);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(Stored().SoftCurrency, 42);
}

// --- setters -----------------------------------------------------------------

TEST_F(PlayerProfileTest, VisualLevelIndexNeverGoesBelowZeroAndAnnouncesTheStoredValue) {
  Boot();
  std::vector<int> fired;
  Data::Hub::CurrentLevelChanged.Subscribe([&](int v) { fired.push_back(v); });
  // The signal carries what was stored and not what was passed in, so -3 is announced as 0. It is
  // sent although the index was 0 already.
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
  // Negative amounts are cut to zero when a file is loaded, but the setter applies no such range
  // and both stores and announces -40.
  PlayerProfile::SetSoftCurrency(-40);
  EXPECT_EQ(PlayerProfile::SoftCurrency(), -40);
  EXPECT_EQ(fired, (std::vector<int>{-40}));
}

TEST_F(PlayerProfileTest, NameAndThemeSettersAnnounceTheNewValue) {
  Boot();
  std::vector<std::string> names, themes;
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
  // The handlers record the engine state at the moment of the signal. If a switch were applied
  // only after its signal, the first sound pair would be true and false.
  Data::Hub::SoundDisabled.Subscribe([&](bool v) { sound.push_back({v, Platform::AudioListener::pause()}); });
  Data::Hub::VibrationDisabled.Subscribe([&](bool v) { vibration.push_back({v, Platform::Haptics::enabled()}); });
  PlayerProfile::SetSoundDisabled(true);
  PlayerProfile::SetVibrationDisabled(true);
  PlayerProfile::SetSoundDisabled(false);
  PlayerProfile::SetVibrationDisabled(false);
  EXPECT_EQ(sound, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}));
  // Haptics reports enabled and not disabled, so its second value is the opposite of the switch,
  // while for sound both values agree.
  EXPECT_EQ(vibration, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
}

TEST_F(PlayerProfileTest, VibrationSwitchGatesHapticPulses) {
  Boot();
  Platform::Haptics::MediumPulse();
  PlayerProfile::SetVibrationDisabled(true);
  Platform::Haptics::MediumPulse();
  // Only the pulse sent before the switch counts; the second call is ignored without an error.
  EXPECT_EQ(Platform::Haptics::pulseCount(), 1);
}

}  // namespace
