// The input journal records what entered each frame and gives it back: the
// game sees the same deltas, pointer, keys, text, stick, screen and focus
// notices in playback, whatever the host injects meanwhile; check values name
// the first frame where a playback parts; a damaged stream stops playback
// with a reason and never reads past its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Input.h"
#include "platform/app/Screen.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/host/Engine.h"
#include "platform/replay/InputJournal.h"
#include "platform/ui/RectTransform.h"

using namespace Platform;

namespace {

class FocusListener : public Component {
 public:
  DASHERS_COMPONENT(FocusListener, Component)
  std::string* log = nullptr;
  void OnApplicationFocus(bool focused) override {
    *log += "focus " + std::to_string(focused) + "@" + std::to_string(Time::frameCount()) + ";";
  }
  void OnApplicationPause(bool paused) override {
    *log += "pause " + std::to_string(paused) + "@" + std::to_string(Time::frameCount()) + ";";
  }
};

// A tiny game: a marker follows the pointer, each press draws a random number
// and a key held moves the marker; a run is a line of what it saw per frame.
struct MiniGame {
  std::unique_ptr<Engine> engine;
  Transform* marker = nullptr;
  std::string focusLog;
  std::vector<std::string> frames;
  double hostTime = 0, gameTime = 0;

  MiniGame() {
    engine = std::make_unique<Engine>();
    engine->Boot();
    GameObject& go = engine->scene().CreateGameObject("marker");
    marker = &go.transform();
    go.AddComponent<FocusListener>().log = &focusLog;
  }
  void Frame(float hostDelta) {
    hostTime += hostDelta;
    engine->Frame(hostDelta);
    gameTime += Time::unscaledDeltaTime();
    std::ostringstream seen;
    seen.precision(9);
    seen << "dt " << Time::unscaledDeltaTime() << " screen " << Screen::width() << "x" << Screen::height() << " dpi "
         << Screen::dpi() << " stick " << Input::stick().x << "," << Input::stick().y << " text '" << Input::textInput()
         << "' W " << Input::GetKey(Key::W) << Input::GetKeyDown(Key::W) << " |";
    for (const PointerEvent& e : Input::pointerEvents()) {
      seen << " " << static_cast<int>(e.type) << "#" << e.pointerId << "@" << e.position.x << "," << e.position.y;
      if (e.type == PointerEvent::Type::Down) seen << " r" << Random::NextUInt();
      marker->SetLocalPosition({e.position.x, 0.f, e.position.y});
    }
    if (Input::GetKey(Key::W)) marker->SetLocalPosition(marker->localPosition() + Vector3(0.f, 1.f, 0.f));
    frames.push_back(seen.str());
  }
};

// What a player and a host do before frame i of a recording.
void Play(MiniGame& run, int i) {
  if (i % 7 == 1) Input::InjectPointerDown(1, {100.3f + static_cast<float>(i), 200.71f});
  if (i % 7 == 3) Input::InjectPointerMove(1, {110.f + static_cast<float>(i) * 1.5f, 190.f - static_cast<float>(i)});
  if (i % 7 == 5) Input::InjectPointerUp(1, {120.f, 180.f});
  if (i % 11 == 0) Input::InjectKeyDown(Key::W);
  if (i % 11 == 4) Input::InjectKeyUp(Key::W);
  if (i == 9) Input::InjectText("h\xC3\xA9llo");
  if (i == 13) Input::SetStick({0.25f, -1.f});
  if (i == 20) Screen::SetSize(390, 844);
  if (i == 21) Screen::SetDpi(326.f);
  if (i == 30) run.engine->NotifyFocus(false);
  if (i == 30) run.engine->NotifyPause(true);
  if (i == 34) run.engine->NotifyFocus(true);
}
// What a host does meanwhile in a playback: none of it may reach the game.
void Interfere(MiniGame& run, int i) {
  Input::InjectPointerDown(2, {5.f, 5.f});
  Input::InjectKeyDown(Key::Escape);
  Input::InjectText("x");
  Input::SetStick({1.f, 1.f});
  if (i == 40) run.engine->NotifyFocus(false);
}
// A window's uneven frames.
float HostDelta(int i) { return 1.f / 60.f + static_cast<float>(i % 5) * 0.0013f; }

struct Recording {
  std::vector<std::uint8_t> stream;
  std::uint32_t frames = 0;
  std::vector<StateCheck> checks;
  std::vector<std::string> seen;
  std::string focusLog;
};

Recording Record(int frames) {
  MiniGame run;
  Random::InitState(5);
  InputJournal::StartRecording();
  for (int i = 0; i < frames; ++i) {
    Play(run, i);
    run.Frame(HostDelta(i));
  }
  Recording r{InputJournal::TakeStream(), InputJournal::frames(), InputJournal::checks(), run.frames, run.focusLog};
  // The deltas are rounded against the running total: the game's clock stays with the host's.
  EXPECT_NEAR(run.gameTime, run.hostTime, 0.5 / InputJournal::kDeltaSteps + 1e-6);
  InputJournal::Stop();
  return r;
}

TEST(InputJournalTest, PlaybackGivesTheGameWhatItSawAndIgnoresTheHost) {
  const Recording rec = Record(500);
  ASSERT_EQ(rec.frames, 500u);
  ASSERT_EQ(rec.checks.size(), 2u);  // frames 240 and 480
  EXPECT_NE(rec.focusLog.find("focus 0@30;pause 1@30;focus 1@34;"), std::string::npos) << rec.focusLog;

  MiniGame run;
  Random::InitState(5);
  InputJournal::StartPlayback(rec.stream, rec.frames, rec.checks);
  for (int i = 0; i < 500; ++i) {
    Interfere(run, i);
    run.Frame(0.5f);
  }
  ASSERT_EQ(run.frames.size(), rec.seen.size());
  for (std::size_t i = 0; i < run.frames.size(); ++i) ASSERT_EQ(run.frames[i], rec.seen[i]) << "frame " << i + 1;
  EXPECT_EQ(run.focusLog, rec.focusLog);
  EXPECT_TRUE(InputJournal::finished());
  EXPECT_TRUE(InputJournal::failure().empty()) << InputJournal::failure();
  EXPECT_EQ(InputJournal::checksCompared(), 2);
  EXPECT_EQ(InputJournal::firstMismatch(), nullptr);
  // Past its end the host's input counts again.
  Input::InjectPointerDown(3, {1.f, 2.f});
  run.Frame(0.1f);
  ASSERT_EQ(Input::pointerEvents().size(), 1u);
  EXPECT_EQ(Input::pointerEvents()[0].pointerId, 3);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
}

TEST(InputJournalTest, APartedPlaybackNamesTheFirstCheckAndWhatDiffered) {
  const Recording rec = Record(1000);  // checks at 240, 480, 720 and 960
  struct Case {
    const char* what;
    int atFrame;
    std::function<void(MiniGame&)> disturb;
    std::uint32_t firstFrame;
    std::vector<std::string> differ, agree;
  };
  const std::vector<Case> cases = {
      {"an extra random draw",
       500,
       [](MiniGame&) { Random::NextUInt(); },
       720,
       {"random generator"},
       {"places", "objects"}},
      {"a moved object",
       240,
       [](MiniGame& r) {
         r.marker->SetLocalScale({2.f, 2.f, 2.f});
       },
       240,
       {"places"},
       {"random"}},
      {"one more object",
       10,
       [](MiniGame& r) { r.engine->scene().CreateGameObject("stray"); },
       240,
       {"number of objects ("},
       {"random"}},
      {"a time scale", 600, [](MiniGame&) { Time::SetTimeScale(0.5f); }, 720, {"game time"}, {"random"}},
  };
  for (const Case& c : cases) {
    MiniGame run;
    Random::InitState(5);
    InputJournal::StartPlayback(rec.stream, rec.frames, rec.checks);
    for (int i = 0; i < 1000; ++i) {
      if (i + 1 == c.atFrame) c.disturb(run);
      run.Frame(1.f / 60.f);
    }
    StateCheck now;
    const StateCheck* recorded = InputJournal::firstMismatch(&now);
    ASSERT_NE(recorded, nullptr) << c.what;
    EXPECT_EQ(recorded->frame, c.firstFrame) << c.what;
    EXPECT_EQ(now.frame, c.firstFrame) << c.what;
    const std::string said = StateCheck::Differences(*recorded, now);
    for (const auto& d : c.differ) EXPECT_NE(said.find(d), std::string::npos) << c.what << ": " << said;
    for (const auto& a : c.agree) EXPECT_EQ(said.find(a), std::string::npos) << c.what << ": " << said;
    EXPECT_EQ(InputJournal::checksCompared(), 4) << c.what;
    if (std::string(c.what) == "one more object") {
      EXPECT_EQ(now.objects, recorded->objects + 1);
      EXPECT_NE(said.find(std::to_string(recorded->objects) + " recorded, " + std::to_string(now.objects) + " now"),
                std::string::npos)
          << said;
    }
  }
}

// Damaged streams: cut short, or with bits flipped (a fixed pseudo-random
// series of them). Playback must end, say why when it stops early, and never
// read outside the stream (the sanitizers watch).
TEST(InputJournalTest, ADamagedStreamStopsWithAReasonAndNeverOverruns) {
  const Recording rec = Record(300);
  ASSERT_GT(rec.stream.size(), 40u);
  std::vector<std::vector<std::uint8_t>> damaged;
  for (std::size_t keep : {std::size_t{0}, std::size_t{1}, rec.stream.size() / 2, rec.stream.size() - 1})
    damaged.emplace_back(rec.stream.begin(), rec.stream.begin() + static_cast<std::ptrdiff_t>(keep));
  std::uint32_t lcg = 12345;
  for (int n = 0; n < 60; ++n) {
    std::vector<std::uint8_t> s = rec.stream;
    for (int k = 0; k < 1 + n % 3; ++k) {
      lcg = lcg * 1664525u + 1013904223u;
      s[(lcg >> 8) % s.size()] ^= static_cast<std::uint8_t>(1u << ((lcg >> 4) % 8));
    }
    damaged.push_back(std::move(s));
  }
  int stoppedEarly = 0;
  for (std::size_t d = 0; d < damaged.size(); ++d) {
    MiniGame run;
    Random::InitState(5);
    InputJournal::StartPlayback(damaged[d], rec.frames, rec.checks);
    int frames = 0;
    while (!InputJournal::finished() && frames < 400) {
      run.Frame(1.f / 60.f);
      ++frames;
    }
    EXPECT_TRUE(InputJournal::finished()) << "damage " << d;
    const bool early = !InputJournal::failure().empty();
    if (early) {
      ++stoppedEarly;
      EXPECT_NE(InputJournal::failure().find(" at frame "), std::string::npos) << InputJournal::failure();
    }
    // A cut stream always stops early and says so.
    if (d < 4) {
      EXPECT_TRUE(early) << "a stream cut to " << damaged[d].size() << " bytes";
    }
  }
  EXPECT_GT(stoppedEarly, 4);
}

// A replay that stops between beats still has its end checked: the last
// frame's state (and a match's end the game asked for) is compared too, so a
// fault in the frames after the last beat is named, at the frame it shows.
// The screens' widgets are left out (a page has a button more than a window).
TEST(InputJournalTest, ChecksCoverTheLastFrameAndAMarkedOneButNotTheWidgets) {
  MiniGame rec;
  Random::InitState(5);
  InputJournal::StartRecording();
  for (int i = 0; i < 300; ++i) {
    // The mini game reacts to a frame's input after the frame (the real one
    // does it inside): its last frames are quiet, so nothing moves after them.
    if (i < 280) Play(rec, i);                      // the key and the pointer are up again by then
    if (i == 100) InputJournal::CheckAtFrameEnd();  // before frame 101 runs: its end
    rec.Frame(HostDelta(i));
  }
  InputJournal::CheckLastFrame(rec.engine->scene());
  InputJournal::CheckLastFrame(rec.engine->scene());  // once is enough
  const std::vector<std::uint8_t> stream = InputJournal::TakeStream();
  const std::vector<StateCheck> checks = InputJournal::checks();
  InputJournal::Stop();
  ASSERT_EQ(checks.size(), 3u);
  EXPECT_EQ(checks[0].frame, 101u);
  EXPECT_EQ(checks[1].frame, 240u);
  EXPECT_EQ(checks[2].frame, 300u);

  const auto draw = [](MiniGame&) { Random::NextUInt(); };
  struct Case {
    const char* what;
    int atFrame;  // 0: undisturbed
    std::function<void(MiniGame&)> disturb;
    std::uint32_t firstFrame;  // 0: every check matches
  };
  const Case cases[] = {
      {"undisturbed", 0, nullptr, 0},
      {"a random draw before the marked frame", 60, draw, 101},
      {"a random draw after the last beat", 290, draw, 300},
      {"a random draw before the last frame", 300, draw, 300},
      {"one more widget", 60,
       [](MiniGame& r) { r.engine->scene().CreateGameObject("button").AddComponent<RectTransform>(); }, 0},
  };
  for (const Case& c : cases) {
    MiniGame run;
    Random::InitState(5);
    InputJournal::StartPlayback(stream, 300, checks);
    for (int i = 0; i < 300; ++i) {
      if (i + 1 == c.atFrame) c.disturb(run);
      run.Frame(1.f / 60.f);
    }
    EXPECT_TRUE(InputJournal::finished()) << c.what;
    EXPECT_EQ(InputJournal::checksCompared(), 3) << c.what;
    const StateCheck* first = InputJournal::firstMismatch();
    if (c.firstFrame == 0) {
      EXPECT_EQ(first, nullptr) << c.what;
    } else {
      ASSERT_NE(first, nullptr) << c.what;
      EXPECT_EQ(first->frame, c.firstFrame) << c.what;
    }
  }
}

// A frame with nothing new costs two bits: the same delta, nothing more.
TEST(InputJournalTest, QuietFramesCostTwoBitsEach) {
  MiniGame run;
  InputJournal::StartRecording();
  for (int i = 0; i < 10800; ++i) run.Frame(1.f / 60.f);  // three minutes
  const std::size_t bytes = InputJournal::TakeStream().size();
  InputJournal::Stop();
  // The first frame carries the delta and the screen.
  EXPECT_LE(bytes, 10800u * 2 / 8 + 40) << bytes;
}

}  // namespace
