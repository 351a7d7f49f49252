#include "profile/PlayerProfile.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "framework/signals/Hub.h"
#include "platform/app/Application.h"
#include "platform/app/AudioListener.h"
#include "platform/app/DataFile.h"
#include "platform/app/Haptics.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/host/Engine.h"
#include "platform/host/EngineService.h"
#include "platform/host/StartupHooks.h"
#include "platform/log/Log.h"
#include "profile/PlayerData.h"
#include "profile/PlayerDataFormatter.h"
#include "profile/PlayerProfileListener.h"
#include "profile/nrbf/SerializationInfo.h"
#include "profile/surrogates/ColorSerializationSurrogate.h"
#include "utility/CoreExt.h"

namespace Profile {
namespace {

struct State {
  PlayerData _data;
  std::string _dirPath;
  std::string _fullPath;
  bool _loadedPreviously = false;
  bool _savedThisFrame = false;
  int _savedFrame = -1;             // the frame _savedThisFrame belongs to
  bool _unreadableInPlace = false;  // the file failed to load and could not be moved aside yet
  PlayerData _lastAttempted;        // the record as last loaded or handed to a save (failed or not)
};

// Built on first use, so it is ready even for calls made during the static initialisation of other
// source files.
State& S() {
  static State s;
  return s;
}

// Created with the service, as the formatter and its surrogates are.
struct Formatter {
  // Bf holds a plain pointer to Selector, set in Init, and Selector is given the address of
  // ColorSS; as members of one static object they live equally long.
  PlayerDataFormatter Bf;
  Surrogates::ColorSerializationSurrogate ColorSS;
  Nrbf::SurrogateSelector Selector;
};
Formatter& F() {
  static Formatter f;
  return f;
}

// Gives getters that return a reference something lasting to refer to when the record holds no
// string.
const std::string& EmptyString() {
  static const std::string empty;
  return empty;
}

// A frame-reset routine would clear the flag every frame; comparing frame
// numbers gives the same rule without one.
bool SavedThisFrame() { return S()._savedThisFrame && S()._savedFrame == Platform::Time::frameCount(); }

// Whether the record differs from the last one saved in a way worth a save.
// The kill statistics change at every kill of a match: they are written with
// the match's result (a save in the middle of play would allocate, and the
// current match's count means nothing once it is over). An absent track list
// reads as the empty one it becomes.
bool ChangedSinceLastSave() {
  State& s = S();
  PlayerData& last = s._lastAttempted;
  if (last.StatsData && s._data.StatsData) last.StatsData = s._data.StatsData;
  if (!last.LevelTrackDatas && s._data.LevelTrackDatas && s._data.LevelTrackDatas->empty())
    last.LevelTrackDatas.emplace();
  return !(s._data == last);
}

// Hands the end of every frame to the profile.
struct EndOfFrameSaver final : Platform::EngineService {
  void EndOfFrame() override { PlayerProfile::OnEndOfFrame(); }
};
EndOfFrameSaver& Saver() {
  static EndOfFrameSaver saver;
  return saver;
}

int Clamped(const char* member, std::int64_t value, std::int64_t lo, std::int64_t hi) {
  if (value >= lo && value <= hi) return static_cast<int>(value);
  const std::int64_t kept = value < lo ? lo : hi;
  Platform::Log::Warning(std::string("PlayerProfile:: ") + member + " " + std::to_string(value) + " is outside [" +
                         std::to_string(lo) + ", " + std::to_string(hi) + "]; using " + std::to_string(kept));
  return static_cast<int>(kept);
}

}  // namespace

// A friend of PlayerProfile, so it can call the private Init, which the start-up lambda itself
// could not.
struct PlayerProfileStartup {
  static void Run() { PlayerProfile::Init(); }
};

namespace {
// Loading runs before the first scene; every new engine starts unloaded.
const bool g_startupHook = Platform::StartupHooks::Register(Platform::StartupPhase::BeforeSceneLoad, 0, "PlayerProfile",
                                                            [] { PlayerProfileStartup::Run(); });
const bool g_reset = Platform::Engine::RegisterReset([] { PlayerProfile::Reset(); });
}  // namespace

const std::string& PlayerProfile::Name() { return S()._data.Name ? *S()._data.Name : EmptyString(); }
void PlayerProfile::SetName(const std::string& value) {
  S()._data.Name = value;
  ::Data::Hub::PlayerNameChanged.Fire(value);
}

int PlayerProfile::VisualLevelIndex() { return S()._data.VisualLevelIndex; }
void PlayerProfile::SetVisualLevelIndex(int value) {
  S()._data.VisualLevelIndex = value < 0 ? 0 : value > MaxCount ? MaxCount : value;
  ::Data::Hub::CurrentLevelChanged.Fire(S()._data.VisualLevelIndex);
}

int PlayerProfile::CurrentLevelIndex() { return S()._data.CurrentLevelIndex; }
void PlayerProfile::SetCurrentLevelIndex(int value) { S()._data.CurrentLevelIndex = value; }
bool PlayerProfile::CurrentLevelIsRandom() { return S()._data.CurrentLevelIsRandom; }
void PlayerProfile::SetCurrentLevelIsRandom(bool value) { S()._data.CurrentLevelIsRandom = value; }

// Hands out the live vector, so changes made through it reach the file at the next save without a
// setter.
std::vector<::Data::Levels::LevelTrackData>& PlayerProfile::LevelTrackDatas() {
  auto& list = S()._data.LevelTrackDatas;
  if (!list) list.emplace();
  return *list;
}

const std::string& PlayerProfile::CurrentThemeId() {
  return S()._data.CurrentThemeId ? *S()._data.CurrentThemeId : EmptyString();
}
void PlayerProfile::SetCurrentThemeId(const std::string& value) {
  S()._data.CurrentThemeId = value;
  ::Data::Hub::ThemeChanged.Fire(value);
}

int PlayerProfile::LeftLevelsToChangeTheme() { return S()._data.LeftLevelsToChangeTheme; }
void PlayerProfile::SetLeftLevelsToChangeTheme(int value) { S()._data.LeftLevelsToChangeTheme = value; }

int PlayerProfile::SoftCurrency() { return S()._data.SoftCurrency; }
void PlayerProfile::SetSoftCurrency(int value) {
  S()._data.SoftCurrency = value;
  ::Data::Hub::SoftCurrencyChanged.Fire(value);
}

void PlayerProfile::AddSoftCurrency(int delta) {
  const std::int64_t sum = static_cast<std::int64_t>(S()._data.SoftCurrency) + delta;
  SetSoftCurrency(static_cast<int>(sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : sum));
}

StatsData& PlayerProfile::Stats() {
  auto& stats = S()._data.StatsData;
  if (!stats) stats.emplace();  // only before loading: loading always creates it
  return *stats;
}

bool PlayerProfile::RateUsDeniedCompletely() { return S()._data.RateUsDeniedCompletely; }
void PlayerProfile::SetRateUsDeniedCompletely(bool value) { S()._data.RateUsDeniedCompletely = value; }
bool PlayerProfile::RateUsFirstCancel() { return S()._data.RateUsFirstCancel; }
void PlayerProfile::SetRateUsFirstCancel(bool value) { S()._data.RateUsFirstCancel = value; }
bool PlayerProfile::RateUsSecondCancel() { return S()._data.RateUsSecondCancel; }
void PlayerProfile::SetRateUsSecondCancel(bool value) { S()._data.RateUsSecondCancel = value; }
int PlayerProfile::RateUsSessionPlays() { return S()._data.RateUsSessionPlays; }
void PlayerProfile::SetRateUsSessionPlays(int value) { S()._data.RateUsSessionPlays = value; }
std::int64_t PlayerProfile::RateUsLastCancelTime() { return S()._data.LastCancelTime; }
void PlayerProfile::SetRateUsLastCancelTime(std::int64_t value) { S()._data.LastCancelTime = value; }
int PlayerProfile::TotalSessionsPlayed() { return S()._data.TotalSessionsPlayed; }
void PlayerProfile::SetTotalSessionsPlayed(int value) { S()._data.TotalSessionsPlayed = value; }

bool PlayerProfile::SoundDisabled() { return S()._data.SoundDisabled; }
void PlayerProfile::SetSoundDisabled(bool value) {
  S()._data.SoundDisabled = value;
  UpdateAudioState();
  ::Data::Hub::SoundDisabled.Fire(value);
}

bool PlayerProfile::VibrationDisabled() { return S()._data.VibrationDisabled; }
void PlayerProfile::SetVibrationDisabled(bool value) {
  S()._data.VibrationDisabled = value;
  UpdateVibrationState();
  ::Data::Hub::VibrationDisabled.Fire(value);
}

bool PlayerProfile::ShouldStartBigger() { return S()._data.ShouldStartBigger; }
void PlayerProfile::SetShouldStartBigger(bool value) { S()._data.ShouldStartBigger = value; }

// Both parts are cached in State and rebuilt after Reset, so a new engine picks up its own
// persistent data path.
const std::string& PlayerProfile::FullPath() {
  State& s = S();
  if (s._dirPath.empty())
    s._dirPath = (std::filesystem::path(Platform::Application::persistentDataPath()) / DirName).string();
  if (s._fullPath.empty()) s._fullPath = (std::filesystem::path(s._dirPath) / FileName).string();
  return s._fullPath;
}

void PlayerProfile::UpdateAudioState() { Platform::AudioListener::SetPause(S()._data.SoundDisabled); }
void PlayerProfile::UpdateVibrationState() { Platform::Haptics::SetEnabled(!S()._data.VibrationDisabled); }

void PlayerProfile::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) SaveData();
}
void PlayerProfile::OnApplicationPause(bool paused) {
  if (paused) SaveData();
}
void PlayerProfile::OnEndOfFrame() {
  if (S()._loadedPreviously && ChangedSinceLastSave()) SaveData();
}

bool PlayerProfile::IsLoaded() { return S()._loadedPreviously; }
const PlayerData& PlayerProfile::Record() { return S()._data; }

void PlayerProfile::Reset() {
  // Nothing is saved here, and clearing _loadedPreviously blocks SaveData until Init has run
  // again.
  S() = State{};
  (void)g_startupHook;
  (void)g_reset;
}

void PlayerProfile::Init() {
  Formatter& f = F();
  f.Selector.AddSurrogate(Surrogates::ColorSerializationSurrogate::TypeName, Nrbf::StreamingContextStates::All,
                          &f.ColorSS);
  f.Bf.SetSurrogateSelector(&f.Selector);
  LoadData();
  PostProcessLoadedData();
  HandleVersioning();
  S()._lastAttempted = S()._data;
  S()._loadedPreviously = true;
  // The focus and pause notifications reach scene components; a listener
  // object hands them to this service.
  if (Platform::Engine::HasInstance()) {
    Platform::Engine::Instance().scene().CreateGameObject("PlayerProfile").AddComponent<PlayerProfileListener>();
    Platform::Engine::Instance().AddService(&Saver());
  }
}

void PlayerProfile::LoadData() {
  State& s = S();
  s._data = PlayerData{};
  const std::string& path = FullPath();
  Platform::DataFile::RemoveStaleTemps(path);
  if (!Platform::DataFile::Exists(path)) return;
  std::string closeError;
  try {
    auto bytes = Platform::DataFile::ReadAll(path, MaxFileSize, &closeError);
    s._data = F().Bf.Deserialize(bytes);
  } catch (const std::exception& e) {
    s._data = PlayerData{};
    s._unreadableInPlace = true;
    std::string aside;
    SetUnreadableFileAside(aside);
    Platform::Log::Warning(std::string("PlayerProfile:: Failed to load player data (") + e.what() +
                           "). Using new instance; " + aside);
  }
  if (!closeError.empty()) Platform::Log::Warning("PlayerProfile:: Failed to load data stream. Reason: " + closeError);
}

void PlayerProfile::PostProcessLoadedData() {
  PlayerData& d = S()._data;
  if (!d.Name || d.Name->empty())
    d.Name = DefaultName;
  else if (static_cast<int>(d.Name->size()) > MaxNameLength)
    d.Name = Utility::CoreExt::Truncate(*d.Name, MaxNameLength);
  if (!d.StatsData) d.StatsData.emplace();
  ClampRanges();
  UpdateAudioState();
  UpdateVibrationState();
}

// A record from a newer build keeps its version: it is written back with
// whatever this build does not know, for that build to read.
void PlayerProfile::HandleVersioning() {
  if (S()._data.Version < CurrentVersion) S()._data.Version = CurrentVersion;
}

// A readable file may still hold values no game would write; each is logged
// and brought into range.
void PlayerProfile::ClampRanges() {
  PlayerData& d = S()._data;
  d.VisualLevelIndex = Clamped("VisualLevelIndex", d.VisualLevelIndex, 0, MaxCount);
  d.CurrentLevelIndex = Clamped("CurrentLevelIndex", d.CurrentLevelIndex, 0, MaxCount);
  d.LeftLevelsToChangeTheme = Clamped("LeftLevelsToChangeTheme", d.LeftLevelsToChangeTheme, 0, MaxCount);
  d.SoftCurrency = Clamped("SoftCurrency", d.SoftCurrency, 0, INT_MAX);
  d.RateUsSessionPlays = Clamped("RateUsSessionPlays", d.RateUsSessionPlays, 0, MaxCount);
  d.TotalSessionsPlayed = Clamped("TotalSessionsPlayed", d.TotalSessionsPlayed, 0, MaxCount);
  if (d.LevelTrackDatas)
    for (auto& t : *d.LevelTrackDatas) t.PassageCount = Clamped("PassageCount", t.PassageCount, 0, MaxCount);
  d.StatsData->Kills = Clamped("Kills", d.StatsData->Kills, 0, MaxCount);
  d.StatsData->BestKills = Clamped("BestKills", d.StatsData->BestKills, 0, MaxCount);
}

// The file that failed to load keeps the player's progress for whoever can
// read it; it is moved out of the way before anything is written over it.
bool PlayerProfile::SetUnreadableFileAside(std::string& report) {
  State& s = S();
  if (!s._unreadableInPlace) return true;
  try {
    report =
        "the unreadable file was moved to " + Platform::DataFile::MoveAside(FullPath(), UnreadableTag, UnreadableKept);
    s._unreadableInPlace = false;
    return true;
  } catch (const std::exception& e) {
    report = std::string("the unreadable file stays in place and is not overwritten (") + e.what() + ")";
    return false;
  }
}

void PlayerProfile::SaveData() {
  State& s = S();
  if (!s._loadedPreviously) return;
  if (SavedThisFrame()) return;
  s._lastAttempted = s._data;
  try {
    std::string aside;
    if (!SetUnreadableFileAside(aside)) throw std::runtime_error(aside);
    FullPath();
    Platform::DataFile::CreateDirectories(s._dirPath);
    auto bytes = F().Bf.Serialize(s._data);
    Platform::DataFile::Store(FullPath(), bytes);
  } catch (const Platform::DataFile::CloseError& e) {
    Platform::Log::Warning(std::string("PlayerProfile:: Failed to save data. Reason: ") + e.what());
  } catch (const std::exception& e) {
    Platform::Log::Warning(std::string("PlayerProfile:: Failed to save player data: ") + e.what());
  }
  s._savedThisFrame = true;
  s._savedFrame = Platform::Time::frameCount();
}

}  // namespace Profile
