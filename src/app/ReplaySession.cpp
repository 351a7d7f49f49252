/*
 * Records a run as a Replay, or plays one back and judges it. For recording, StartRecording notes
 * the conditions and starts the journal; EncodeUpTo then cuts the journal at a given frame, either
 * at the run's end for WriteRecording or at the last match end for the offered replay. For
 * playback the order is Load, which unpacks the data files, then shape() and StartPlayback, which
 * hand the recorded conditions back, and at last Finish, whose return value is 0 only for a full
 * match. Both directions share _replay.
 */
#include "app/ReplaySession.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/BuildVersion.h"
#include "framework/signals/Hub.h"
#include "platform/app/Application.h"
#include "platform/app/RemoteConfig.h"
#include "platform/app/Screen.h"
#include "platform/core/BitCast.h"
#include "platform/core/Time.h"
#include "platform/replay/ReplayOffer.h"
#include "profile/PlayerProfile.h"

namespace App {
namespace fs = std::filesystem;
namespace {

// The data files that decide a run: the profile and the remote settings.
std::vector<std::string> DecidingFiles() {
  return {std::string(Profile::PlayerProfile::DirName) + "/" + Profile::PlayerProfile::FileName,
          Platform::RemoteConfig::FileName};
}

}  // namespace

// Only Load sets _privateDir, so a recording session removes nothing. With the error code, a
// failed removal does not throw out of the destructor.
ReplaySession::~ReplaySession() {
  if (_privateDir.empty()) return;
  std::error_code ec;
  fs::remove_all(_privateDir, ec);
}

void ReplaySession::StartRecording(const CommandLine& options, const RunShape& shape) {
  _replay = Replay{};
  _replay.buildVersion = BuildVersion();
  _replay.seed = options.seed.value_or(0);
  _replay.headless = shape.headless;
  _replay.autoplay = shape.autopilot;
  // A limit of 0 means none; shape() turns the flag back into that 0.
  _replay.hasSeconds = shape.matchLimit > 0.f;
  _replay.seconds = shape.matchLimit;
  _replay.matches = shape.matches;
  _replay.screenWidth = Platform::Screen::width();
  _replay.screenHeight = Platform::Screen::height();
  _replay.dpi = Platform::Screen::dpi();
  const Platform::Rect& safe = Platform::Screen::safeArea();
  _replay.safeArea[0] = safe.x;
  _replay.safeArea[1] = safe.y;
  _replay.safeArea[2] = safe.width;
  _replay.safeArea[3] = safe.height;
  const fs::path dir = Platform::Application::persistentDataPath();
  // The files are read before the journal starts, so that they hold the state the run began from.
  // One that cannot be opened is skipped, and playback then starts without it.
  for (const std::string& name : DecidingFiles()) {
    std::ifstream in(dir / name, std::ios::binary);
    if (!in) continue;
    Replay::DataFile f{name, std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {})};
    // Decode refuses a whole replay over one block above this limit, so a larger file is left out
    // here.
    if (f.bytes.size() > Replay::kMaxDataFileBytes) {
      std::fprintf(stderr, "Replay: %s is larger than a replay keeps (%zu bytes); it is left out.\n", name.c_str(),
                   Replay::kMaxDataFileBytes);
      continue;
    }
    _replay.dataFiles.push_back(std::move(f));
  }
  Platform::InputJournal::StartRecording();
  _recording = true;
}

std::vector<std::uint8_t> ReplaySession::EncodeUpTo(std::uint32_t frames, std::size_t bits) {
  _replay.frames = frames;
  _replay.stream = Platform::InputJournal::TakeStream();
  // The bits are rounded up to whole bytes: 13 bits need (13 + 7) / 8 = 2.
  _replay.stream.resize(std::min(_replay.stream.size(), (bits + 7) / 8));
  // The stream fills each byte from the high bit. For 13 bits the last byte keeps 5, and 0xFF << 3
  // cut to a byte is the mask 0xF8.
  if (bits % 8 != 0 && !_replay.stream.empty())
    _replay.stream.back() &= static_cast<std::uint8_t>(0xFF << (8 - bits % 8));  // the bits after, zero
  // _replay is used again by each call, so the checks of an earlier cut must go first.
  _replay.checks.clear();
  // The beat's checks, and the one at the replay's last frame: other matches' ends are left out.
  for (const Platform::StateCheck& c : Platform::InputJournal::checks())
    if (c.frame == frames || (c.frame < frames && c.frame % Platform::InputJournal::kCheckEvery == 0))
      _replay.checks.push_back(c);
  return _replay.Encode();
}

void ReplaySession::OfferMatchEnds() {
  // A match ends won, lost or left; the replay offered reaches to the last of these.
  auto mark = [this] {
    // Frame count and bit count are taken at the same moment, since EncodeUpTo cuts the stream by
    // one and labels it with the other. A later match end overwrites both.
    _endFrames = Platform::InputJournal::frames();
    _endBits = Platform::InputJournal::streamBits();
    Platform::InputJournal::CheckAtFrameEnd();
  };
  _matchEnds[0] = Data::Hub::LevelWin.Subscribe([mark](const auto&) { mark(); });
  _matchEnds[1] = Data::Hub::GameOver.Subscribe([mark](const auto&) { mark(); });
  _matchEnds[2] = Data::Hub::TrackLevelLeave.Subscribe([mark](const auto&) { mark(); });
  // The source is called later and uses this session, which must still exist then. Before the
  // first match end it gives an empty vector.
  Platform::ReplayOffer::SetSource(
      [this] { return _endFrames == 0 ? std::vector<std::uint8_t>{} : EncodeUpTo(_endFrames, _endBits); },
      "dashers-" + std::string(BuildVersion()) + ".replay");
}

bool ReplaySession::WriteRecording(const std::string& path) {
  if (!_recording) return false;
  // Called for what it leaves in _replay; the bytes it returns are dropped, and Save encodes them
  // again.
  EncodeUpTo(Platform::InputJournal::frames(), Platform::InputJournal::streamBits());
  std::string why;
  if (!_replay.Save(path, why)) {
    std::fprintf(stderr, "Replay: %s; the recording is lost.\n", why.c_str());
    return false;
  }
  std::error_code ec;
  // The size is only for the message, so a failure to read it prints 0 and the recording still
  // counts as written.
  const auto bytes = fs::file_size(path, ec);
  std::printf("Replay: %u frames (%.1f s of game time), %zu check values, %llu bytes written to %s\n", _replay.frames,
              static_cast<double>(Platform::Time::time()), _replay.checks.size(),
              static_cast<unsigned long long>(ec ? 0 : bytes), path.c_str());
  return true;
}

bool ReplaySession::Load(const std::string& path) {
  std::string why;
  if (!Replay::Load(path, _replay, why)) {
    std::fprintf(stderr, "Replay %s refused: %s.\n", path.c_str(), why.c_str());
    return false;
  }
  // The run's data files go into a private folder of this run: the player's own profile stays as it is.
  std::string pattern = (fs::temp_directory_path() / "dashers-replay-XXXXXX").string();
  // mkdtemp replaces the X's in the string itself, so `pattern` holds the real path afterwards.
  if (!mkdtemp(pattern.data())) {
    std::fprintf(stderr, "Replay %s: cannot make a private folder for its data.\n", path.c_str());
    return false;
  }
  const fs::path dir = pattern;
  // Set before any file is written, so the destructor clears the folder even when a later step
  // fails.
  _privateDir = dir.string();
  std::error_code ec;
  fs::create_directories(dir / Profile::PlayerProfile::DirName, ec);
  for (const Replay::DataFile& f : _replay.dataFiles) {
    // The error code is not looked at here: if the folder is missing, the file does not open and
    // the test after the write catches it.
    fs::create_directories((dir / f.name).parent_path(), ec);
    std::ofstream out(dir / f.name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
    if (!out) {
      std::fprintf(stderr, "Replay %s: cannot write %s.\n", path.c_str(), (dir / f.name).string().c_str());
      return false;
    }
  }
  // Done only once every file is in place, and it has to happen before the run reads its profile.
  Platform::Application::SetPersistentDataPath(dir.string());
  return true;
}

RunShape ReplaySession::shape() const {
  return {_replay.headless, _replay.autoplay, _replay.hasSeconds ? _replay.seconds : 0.f, _replay.matches};
}

// Needs a successful Load. The screen is set before the journal starts, so the first frame played
// back already has the recorded size.
void ReplaySession::StartPlayback() {
  Platform::Screen::SetSize(_replay.screenWidth, _replay.screenHeight);
  Platform::Screen::SetDpi(_replay.dpi);
  Platform::Screen::SetSafeArea({_replay.safeArea[0], _replay.safeArea[1], _replay.safeArea[2], _replay.safeArea[3]});
  Platform::InputJournal::StartPlayback(_replay.stream, _replay.frames, _replay.checks);
}

// The most telling cause is reported first: a differing check, then a journal failure, then an
// early stop. Any of them returns 1.
int ReplaySession::Finish(const std::string& path) const {
  using Platform::InputJournal;
  Platform::StateCheck now;
  if (const Platform::StateCheck* recorded = InputJournal::firstMismatch(&now)) {
    std::printf("Replay %s: parted at frame %u (%.2f s of game time): %s differ\n", path.c_str(), recorded->frame,
                static_cast<double>(Platform::BitCast<float>(recorded->time)),
                Platform::StateCheck::Differences(*recorded, now).c_str());
    return 1;
  }
  if (!InputJournal::failure().empty()) {
    std::printf("Replay %s: stopped: %s.\n", path.c_str(), InputJournal::failure().c_str());
    return 1;
  }
  if (!InputJournal::finished()) {
    std::printf("Replay %s: stopped before its end (%d of %zu check values compared, all matched).\n", path.c_str(),
                InputJournal::checksCompared(), _replay.checks.size());
    return 1;
  }
  // Reaching the end is not enough: a check that was never compared proves nothing, so the counts
  // must be equal too.
  if (static_cast<std::size_t>(InputJournal::checksCompared()) != _replay.checks.size()) {
    std::printf("Replay %s: only %d of its %zu check values came round.\n", path.c_str(),
                InputJournal::checksCompared(), _replay.checks.size());
    return 1;
  }
  std::printf("Replay %s: every check value matched (%zu over %u frames, %.1f s of game time).\n", path.c_str(),
              _replay.checks.size(), _replay.frames, static_cast<double>(Platform::Time::time()));
  return 0;
}

}  // namespace App
