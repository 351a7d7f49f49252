#include "app/GameSession.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "app/AppScene.h"
#include "app/Autopilot.h"
#include "app/BalanceTable.h"
#include "app/DataDirectory.h"
#include "app/LevelPin.h"
#include "app/MatchRecorder.h"
#include "app/ProgressBar.h"
#include "app/ReplaySession.h"
#include "app/SoakMonitor.h"
#include "app/TraceWriter.h"
#include "content/GameScene.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/host/Engine.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/SdlHost.h"
#include "platform/host/VirtualDisplay.h"
#include "platform/log/Log.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderService.h"
#include "platform/replay/InputJournal.h"
#include "platform/replay/ReplayOffer.h"
#include "profile/PlayerProfile.h"
#include "settings/SROptions.h"

namespace App {
namespace {

// Runs frames until the game time is reached (or the window closes), taking
// the screenshot when its time comes.
template <class Step>
void RunFor(float seconds, const CommandLine& options, Step&& step, Platform::SdlHost* window) {
  bool shotTaken = options.screenshot.empty();
  while (Platform::Time::time() < seconds) {
    if (!shotTaken && window && Platform::Time::time() >= options.screenshotAt) {
      window->CaptureNextFrame(options.screenshot);
      shotTaken = true;
    }
    if (!step()) break;
  }
}

// Headless, a match still running after this much game time is left: long
// enough for one to reach its result.
constexpr float kHeadlessMatchLimit = 300.f;

// Whether a display server is named for SDL to open. A page always has its canvas.
bool DisplayNamed() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
#endif
}

// The screenshot is written into a folder that is there: none is made for it.
std::string ScreenshotFolderProblem(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  const std::string shown = folder.empty() ? "." : folder.string();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder.empty() ? "." : folder, ec))
    return "Cannot write the screenshot " + path + ": there is no folder " + shown + ".";
  if (::access(shown.c_str(), W_OK) != 0)
    return "Cannot write the screenshot " + path + ": the folder " + shown + " is not writable.";
  return {};
}

// The report file: the CSV header, then each match's row as it ends.
class ReportFile {
 public:
  ReportFile() = default;
  // Returns why the file cannot be written (it makes no folder), or nothing.
  std::string Open(const std::string& path) {
    _file = std::fopen(path.c_str(), "w");
    if (!_file) return "Cannot write the report file " + path + ": " + std::strerror(errno) + ".";
    std::fprintf(_file, "%s\n", MatchRecorder::CsvHeader());
    return {};
  }
  ~ReportFile() {
    if (_file) std::fclose(_file);
  }
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;
  void Write(const MatchRow& row) {
    if (!_file) return;
    std::fprintf(_file, "%s\n", MatchRecorder::CsvLine(row).c_str());
    std::fflush(_file);
  }

 private:
  std::FILE* _file = nullptr;
};

// The chart sits beside the CSV: the same name ending in .png.
void SaveBalanceChart(const std::string& reportPath, const BalanceTable& table, const CommandLine& options) {
  const std::string chart = std::filesystem::path(reportPath).replace_extension(".png").string();
  char title[128];
  if (options.seed)
    std::snprintf(title, sizeof title, "Dashers balance: %d matches by the %s player, seed %u", table.Matches(),
                  table.player.c_str(), *options.seed);
  else
    std::snprintf(title, sizeof title, "Dashers balance: %d matches by the %s player", table.Matches(),
                  table.player.c_str());
  if (table.SaveChart(chart, title))
    std::printf("Chart: %s\n", chart.c_str());
  else
    std::fprintf(stderr, "Cannot write the chart %s.\n", chart.c_str());
}

// Everything a running game uses lives here, on the heap: in a browser page
// the window's Run never returns and the stack it was called from is gone.
// The display outlives the window, the window its engine's last frame.
struct Running {
  ReportFile report;
  TraceWriter trace;
  std::unique_ptr<Platform::VirtualDisplay> offscreen;
  Platform::Engine engine;
  std::unique_ptr<Platform::SdlHost> window;
  AppScene app;
  std::unique_ptr<Platform::RenderService> headlessRender;
  ReplaySession replay;
};

}  // namespace

int GameSession::Run(const CommandLine& given) {
  auto game = std::make_unique<Running>();
  // A replay brings its own seed, data files and the options that decided its game.
  CommandLine options = given;
  ReplaySession& replay = game->replay;
  const bool playing = !options.replay.empty();
  if (playing) {
    if (!replay.Load(options.replay)) return 2;
    options.seed = replay.replay().seed;
    options.matches = 0;
    options.optionsPanel = false;
  }
  if (!options.record.empty() && options.optionsPanel) {
    std::fprintf(stderr, "Replay: the tuning panel's changes are not recorded; it stays off while recording.\n");
    options.optionsPanel = false;
  }
  // What the user asked to have written must be writable before anything
  // plays: a run that would end without it is an error now, not later.
  std::string error;
  if (!options.screenshot.empty()) error = ScreenshotFolderProblem(options.screenshot);
  if (error.empty() && !options.report.empty()) error = game->report.Open(options.report);
  TraceWriter& trace = game->trace;
  if (error.empty() && !options.trace.empty() && !trace.Open(options.trace))
    error = "Cannot write the trace file " + options.trace + ".";
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  auto& offscreen = game->offscreen;
  Platform::Engine& engine = game->engine;
  // Without a seed every session would deal the same matches.
  if (!options.seed) options.seed = Platform::Random::FreshSeed();
  Platform::Random::InitState(*options.seed);
  SROptions::SetPanelEnabled(options.optionsPanel);
  Content::GameScene::RegisterTemplates();

  // A window when one is asked for and a display is there; else headless.
  auto& window = game->window;
  bool headless = options.headless || options.matches > 0;
  if (!headless && !DisplayNamed()) {
    // A normal case, not a failure: SDL is not even asked (it would only
    // complain about the missing display and runtime folder).
    std::printf("No display available (DISPLAY is not set): playing a match headless with the autopilot.\n");
    headless = true;
  }
  if (headless && !options.screenshot.empty()) {
    std::string why;
    offscreen = Platform::VirtualDisplay::Acquire(&why);
    if (!offscreen) std::fprintf(stderr, "No display for the screenshot (%s); running without it.\n", why.c_str());
  }
  if (!headless || offscreen) {
    Platform::SdlHostOptions hostOptions;
    hostOptions.hidden = headless;
    hostOptions.msaaSamples = options.msaa;
    if (playing) {
      hostOptions.width = replay.replay().screenWidth;
      hostOptions.height = replay.replay().screenHeight;
    }
    window = std::make_unique<Platform::SdlHost>(engine, hostOptions);
    if (!window->ok()) {
      if (!headless)
        std::printf("No display available (%s): running headless with the autopilot instead.\n",
                    window->error().c_str());
      window.reset();
      headless = true;
    }
  }
  // A run nobody plays keeps away from the player's own progress (a replay
  // has a private folder of its own already).
  const bool unattended = headless || options.autoplay;
  std::string message;
  if (!playing && unattended && options.dataDir.empty()) {
    Platform::Application::SetPersistentDataPath(DataDirectory::PreparePrivate(message));
    std::printf("%s\n", message.c_str());
  } else if (!playing) {
    Platform::Application::SetPersistentDataPath(DataDirectory::Prepare(options.dataDir, message));
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
  }

  const bool autopilot = playing ? replay.shape().autopilot : options.autoplay || headless;
  // Headless, every match is bounded (bots that cannot finish a duel would
  // keep one alive for ever); in a window --seconds bounds the whole run.
  const std::size_t matches = headless ? static_cast<std::size_t>(std::max(1, options.matches)) : 0;
  const float matchLimit =
      playing ? replay.shape().matchLimit : (headless ? options.seconds.value_or(kHeadlessMatchLimit) : 0.f);
  if (playing) {
    replay.StartPlayback();
  } else if (!options.record.empty() || Platform::ReplayOffer::offered()) {
    // A browser page always records: its lobby offers the last match's replay as a download.
    replay.StartRecording(options, {headless, autopilot, matchLimit, static_cast<std::uint32_t>(matches)});
  }

  AppScene& app = game->app;
  engine.Boot([&](Platform::Scene& scene) {
    app = BuildAppScene(scene, autopilot);
    const PlayerModel model = ParsePlayerModel(options.player).value_or(PlayerModel::Skilled);
    if (app.autopilot) {
      app.autopilot->screens.matchTimeLimit = matchLimit;
      app.autopilot->model = model;
    }
    app.recorder->SetPlayerModel(NameOf(model));
    if (options.level > 0) {
      auto& pin = app.recorder->gameObject().AddComponent<LevelPin>();
      pin.level = options.level;
      pin.Apply();
    }
  });
  // The signals start anew with the scene: listen for the matches' ends after it is built.
  if (replay.recording() && Platform::ReplayOffer::offered()) replay.OfferMatchEnds();

  auto& headlessRender = game->headlessRender;
  if (!window) {
    // Animation, particles and visibility still step without a picture.
    headlessRender = std::make_unique<Platform::RenderService>(std::make_unique<Platform::NullRenderBackend>());
    engine.AddService(headlessRender.get());
  }

  int exitCode = 0;
  const auto wallStart = std::chrono::steady_clock::now();
  const int frameStart = Platform::Time::frameCount();
  if (playing) {
#ifdef __EMSCRIPTEN__
    if (window && !headless) {
      // A page's loop is the browser's: the replay plays in its frames and
      // says how it went at its end (Run never returns here).
      Running* kept = game.release();
      kept->window->Run([kept, path = options.replay] {
        if (!Platform::InputJournal::finished()) return true;
        kept->replay.Finish(path);
        return false;
      });
      game.reset(kept);
      return 0;
    }
#endif
    // Frame after frame of the recording; a window keeps to the target frame rate to be watched.
    std::optional<Platform::HeadlessHost> host;
    if (!window) host.emplace(engine);
    const auto period = std::chrono::duration<double>(1.0 / Platform::Application::targetFrameRate());
    auto next = std::chrono::steady_clock::now();
    while (!Platform::InputJournal::finished()) {
      if (window && !headless) {
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
        if (!window->RunFrame(1.f / 60.f)) break;
        std::this_thread::sleep_until(next);
      } else if (window) {
        if (!window->RunFrame(1.f / 60.f)) break;
      } else {
        host->RunFrames(1);
      }
    }
    exitCode = replay.Finish(options.replay);
  } else if (window && !headless) {
    if (options.seconds) {
      // A window is watched: keep to the target frame rate, as Run() does.
      const auto period = std::chrono::duration<double>(1.0 / Platform::Application::targetFrameRate());
      auto next = std::chrono::steady_clock::now();
      RunFor(
          *options.seconds, options,
          [&] {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            const bool running = window->RunFrame(1.f / 60.f);
            std::this_thread::sleep_until(next);
            return running;
          },
          window.get());
    } else {
      // In a page Run never returns: the unwinding that ends this call runs
      // destructors on its way, and must not take the running game along.
      Running* kept = game.release();
      kept->window->Run();
      game.reset(kept);
    }
  } else {
    ReportFile& report = game->report;
    std::optional<Platform::HeadlessHost> host;
    if (!window) host.emplace(engine);
    std::size_t printed = 0;
    const auto& rows = app.recorder->rows();
    BalanceTable balance;
    balance.player = NameOf(ParsePlayerModel(options.player).value_or(PlayerModel::Skilled));
    std::optional<ProgressBar> progress;
    if (options.matches > 0) progress.emplace(stdout);
    if (progress) progress->Show(0, static_cast<int>(matches));
    std::optional<SoakMonitor> soak;
    if (options.soak)
      soak.emplace(options.soakEvery, SoakMonitor::SettleAt(options.soakEvery, static_cast<int>(matches)));
    // A level that never starts a match must not hang the run.
    const float giveUpAt = static_cast<float>(matches) * (matchLimit + 30.f);
    RunFor(
        giveUpAt, options,
        [&] {
          const bool running = window ? window->RunFrame(1.f / 60.f) : (host->RunFrames(1), !engine.quitRequested());
          if (printed < rows.size()) {
            if (progress) progress->Clear();
            for (; printed < rows.size(); ++printed) {
              const MatchRow& row = rows[printed];
              std::printf("%s\n", MatchRecorder::Describe(row).c_str());
              report.Write(row);
              balance.Add(row.level, row.result == "win", row.reward, row.seconds);
              if (soak) {
                const std::size_t kept =
                    rows.capacity() * sizeof(MatchRow) + balance.Levels().capacity() * sizeof(BalanceTable::Level);
                const std::string sample = soak->AfterMatch(row.match, engine.scene(), printed + 1 == matches, kept);
                if (!sample.empty()) std::printf("%s\n", sample.c_str());
              }
            }
            std::fflush(stdout);  // a long run written to a file keeps what it saw if it dies
            if (progress) progress->Show(static_cast<int>(rows.size()), static_cast<int>(matches));
          }
          return running && rows.size() < matches;
        },
        window.get());
    progress.reset();
    if (rows.size() < matches)
      std::printf("Stopped after %.0f s of game time with %zu of %zu matches played.\n",
                  static_cast<double>(Platform::Time::time()), rows.size(), matches);
    std::printf("%s", MatchRecorder::Table(rows).c_str());
    if (options.matches > 0) std::printf("%s", balance.Describe().c_str());
    if (!options.report.empty()) SaveBalanceChart(options.report, balance, options);
    if (soak) {
      bool flat = false;
      std::printf("%s\n", soak->Verdict(flat).c_str());
      if (!flat || rows.size() < matches) exitCode = 1;
    }
    std::printf("Profile: %s, level %d, %d soft currency\n", Profile::PlayerProfile::Name().c_str(),
                Profile::PlayerProfile::VisualLevelIndex() + 1, Profile::PlayerProfile::SoftCurrency());
  }

  if (window && !headless) {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const int frames = Platform::Time::frameCount() - frameStart;
    if (wall > 0.5) std::printf("Drew %d frames in %.1f s: %.1f frames per second.\n", frames, wall, frames / wall);
  }
  if (replay.recording() && !options.record.empty()) {
    Platform::InputJournal::CheckLastFrame(engine.scene());
    replay.WriteRecording(options.record);
  }
  Platform::InputJournal::Stop();
  // Leaving counts as a pause: that is when the profile is saved.
  engine.NotifyFocus(false);
  engine.NotifyPause(true);
  window.reset();
  if (headlessRender) engine.RemoveService(headlessRender.get());
  return exitCode;
}

}  // namespace App
