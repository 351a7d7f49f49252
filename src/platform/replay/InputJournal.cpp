/*
 * Records a run's frame deltas, input, screen and host notices as a bit stream, plays them back in
 * the host's place, and compares hashes of the game state to show whether a playback still
 * matches. A recorded frame goes through BeginFrame, which rounds the delta, AfterInputPromoted,
 * which writes it with the items, and EndFrame, which may take a check; in playback BeginFrame
 * reads the whole frame and EndFrame compares. Deltas and pointers are stored as differences from
 * the last ones, so writer and reader must update the shared JournalState alike, or what follows
 * comes out wrong.
 */
#include "platform/replay/InputJournal.h"

#include <algorithm>
#include <utility>

#include "platform/app/Input.h"
#include "platform/app/Screen.h"
#include "platform/core/BitCast.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/host/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Animator.h"
#include "platform/replay/BitStream.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {

// What follows a frame's delta, one item after another, ended by End. The
// commonest comes first: its code is the shortest.
enum Item : std::uint32_t { MoveSame, Move, Down, Up, KeyItem, TextItem, Stick, ScreenItem, NoticeItem };
constexpr std::uint32_t kMaxText = 256;        // bytes of typed text in one frame
constexpr std::uint32_t kMaxItems = 1 << 16;   // items in one frame
constexpr std::uint32_t kMaxScreen = 1 << 15;  // pixels a side
constexpr std::size_t kMaxNotices = 8;         // focus and pause notices in one frame
constexpr float kStep = Input::kSnapSteps;     // a pointer's places per pixel
constexpr std::int64_t kMaxSteps = static_cast<std::int64_t>(Input::kSnapReach * kStep);  // its reach

struct HostNotice {
  bool isFocus, value;
};

// A default one, with width 0, means that no screen is known yet: it differs from a real screen,
// so the first recorded frame writes one, and BeginFrame applies nothing while the width is 0.
struct ScreenState {
  int width = 0, height = 0;
  float dpi = 0.f;
  Rect safe{};
  // Compares floats by their bits, so a NaN equals itself and is not written again on each frame,
  // while 0 and -0 count as a change.
  bool operator==(const ScreenState& o) const {
    return width == o.width && height == o.height && Bits(dpi) == Bits(o.dpi) && Bits(safe.x) == Bits(o.safe.x) &&
           Bits(safe.y) == Bits(o.safe.y) && Bits(safe.width) == Bits(o.safe.width) &&
           Bits(safe.height) == Bits(o.safe.height);
  }
  static std::uint32_t Bits(float f) { return BitCast<std::uint32_t>(f); }
  static ScreenState Now() { return {Screen::width(), Screen::height(), Screen::dpi(), Screen::safeArea()}; }
};

struct JournalState {
  bool recording = false, playing = false;
  bool started = false;  // playing began (and may have ended)
  std::vector<std::uint8_t> stream;
  BitWriter writer{stream};
  BitReader reader{nullptr, 0};
  std::uint32_t frames = 0;           // recorded, or to play
  std::uint32_t frame = 0;            // frames begun
  double hostTime = 0.0;              // recording: the host's running total
  std::int64_t steps = 0;             // ... in delta steps
  std::int32_t lastDeltaSteps = 0;    // the last frame's delta, in steps
  std::int32_t deltaStep = 0;         // recording: this frame's delta less the last one
  std::int32_t lastX = 0, lastY = 0;  // the last pointer position, in steps of 1/kStep pixel
  std::int32_t stepX = 0, stepY = 0;  // ... and the step it took from the one before
  std::int32_t lastId = 0;
  bool lastWasMove = false;
  Vector2 lastStick{0.f};
  ScreenState screen;
  std::vector<HostNotice> notices;
  std::vector<StateCheck> checks;
  // Index into checks, which must be in ascending frame order: EndFrame looks at this one only, so
  // a check whose frame has gone by would hold up the ones after it.
  std::size_t nextCheck = 0;
  bool checkThisFrame = false;  // recording: a check at this frame's end, off the usual beat
  int compared = 0;
  bool mismatched = false;
  StateCheck mismatchRecorded, mismatchNow;
  std::string failure;
};

JournalState& TheJournal() {
  static JournalState s = [] {
    JournalState st;
    st.notices.reserve(kMaxNotices);
    return st;
  }();
  return s;
}

const bool journalRegistered = Engine::RegisterReset([] { InputJournal::Reset(); });

// Turns pixels into whole grid steps. Clamping before the multiplication keeps the result within
// kMaxSteps either way, the range PlayItems accepts. The NaN test must come first, as a clamp lets
// NaN through and casting it to an integer is undefined.
std::int32_t Steps(float pixels) {
  if (!(pixels == pixels)) return 0;  // Input's snap makes a NaN 0 as well
  return static_cast<std::int32_t>(std::nearbyint(std::clamp(pixels, -Input::kSnapReach, Input::kSnapReach) * kStep));
}

// Ends playback and returns input to the host. Only the first reason is kept, and a non-empty
// failure makes finished() true though frames are left.
void Fail(JournalState& s, const std::string& why) {
  if (s.failure.empty()) s.failure = why + " at frame " + std::to_string(s.frame);
  s.playing = false;
  Input::SetJournal(Input::Journal::Off);
}

void WriteFloat(BitWriter& w, float f) { w.Bits(BitCast<std::uint32_t>(f), 32); }
float ReadFloat(BitReader& r) { return BitCast<float>(r.Bits(32)); }

// A pointer event costs its kind, its pointer against the last one and its
// place against a guess: a move of the same pointer goes on by the step the
// last one took (a finger drags smoothly), anything else starts where the
// last event was.
void Predict(const JournalState& s, bool move, std::int32_t id, std::int64_t& x, std::int64_t& y) {
  // Example: moves of one pointer to x 100 and then 108 leave stepX at 8, so the next move is
  // guessed at 116, and one that lands on 117 stores just 1.
  const bool goesOn = move && s.lastWasMove && id == s.lastId;
  // Summed in 64 bits so that the reader can add any 32-bit difference from a damaged stream
  // without overflow and test the range afterwards.
  x = static_cast<std::int64_t>(s.lastX) + (goesOn ? s.stepX : 0);
  y = static_cast<std::int64_t>(s.lastY) + (goesOn ? s.stepY : 0);
}
// Writer and reader call this with the same values after each pointer event; that keeps their
// guesses equal. A Down or Up, or a change of pointer, sets the step to 0, and the first move
// after a Down is guessed at the Down's own place.
void Remember(JournalState& s, bool move, std::int32_t id, std::int32_t x, std::int32_t y) {
  s.stepX = move && id == s.lastId ? x - s.lastX : 0;
  s.stepY = move && id == s.lastId ? y - s.lastY : 0;
  s.lastWasMove = move;
  s.lastId = id;
  s.lastX = x;
  s.lastY = y;
}

void WritePointer(JournalState& s, const PointerEvent& e) {
  const bool move = e.type == PointerEvent::Type::Move;
  if (move && e.pointerId == s.lastId) {
    s.writer.Unsigned(MoveSame);  // the commonest item: a finger dragging on
  } else {
    s.writer.Unsigned(move ? Move : e.type == PointerEvent::Type::Down ? Down : Up);
    // The id is stored as a difference from the last one, taken in unsigned arithmetic, which
    // wraps where signed would overflow. After id 2, id 0 is stored as -2, and PlayItems adds it
    // back: 2 - 2 = 0.
    s.writer.Signed(
        static_cast<std::int32_t>(static_cast<std::uint32_t>(e.pointerId) - static_cast<std::uint32_t>(s.lastId)));
  }
  const std::int32_t x = Steps(e.position.x), y = Steps(e.position.y);
  std::int64_t px = 0, py = 0;
  Predict(s, move, e.pointerId, px, py);
  s.writer.Signed(static_cast<std::int32_t>(x - px));
  s.writer.Signed(static_cast<std::int32_t>(y - py));
  Remember(s, move, e.pointerId, x, y);
}

// Recording: the frame's delta is rounded to the step grid of the running
// total, so rounding never drifts from the host's clock.
float RecordDelta(JournalState& s, float hostDelta) {
  s.hostTime += static_cast<double>(hostDelta);
  // At 144 frames a second a frame is 6.67 steps: the totals round to 7, 13 and 20, giving deltas
  // of 7, 6 and 7, while rounding each frame by itself would give 21.
  const auto total =
      static_cast<std::int64_t>(std::nearbyint(s.hostTime * static_cast<double>(InputJournal::kDeltaSteps)));
  const auto d = static_cast<std::int32_t>(total - s.steps);
  s.steps = total;
  s.deltaStep = d - s.lastDeltaSteps;
  s.lastDeltaSteps = d;
  // The recorded game has to run on the rounded delta too: in playback BeginFrame gets the same
  // float from the same division.
  return static_cast<float>(d) / InputJournal::kDeltaSteps;
}

// Reads one frame's items and applies them as it goes, so items ahead of a damaged one have
// already reached Input or Screen when this returns false. Notices are the exception: they are
// only collected, and BeginFrame broadcasts them once the whole frame has been read.
bool PlayItems(JournalState& s) {
  BitReader& r = s.reader;
  const std::uint32_t count = r.Unsigned() + 1;
  if (r.failed() || count > kMaxItems) return false;
  for (std::uint32_t n = 0; n < count; ++n) {
    const std::uint32_t item = r.Unsigned();
    if (r.failed()) return false;
    switch (item) {
      case MoveSame:
      case Move:
      case Down:
      case Up: {
        PointerEvent e;
        // MoveSame drops through this chain to Up and is given its real type just below.
        e.type = item == Move   ? PointerEvent::Type::Move
                 : item == Down ? PointerEvent::Type::Down
                                : PointerEvent::Type::Up;
        const bool move = item == Move || item == MoveSame;
        if (item == MoveSame) e.type = PointerEvent::Type::Move;
        e.pointerId = item == MoveSame ? s.lastId
                                       : static_cast<std::int32_t>(static_cast<std::uint32_t>(s.lastId) +
                                                                   static_cast<std::uint32_t>(r.Signed()));
        std::int64_t x = 0, y = 0;
        Predict(s, move, e.pointerId, x, y);
        x += r.Signed();
        y += r.Signed();
        // Steps cannot produce a place outside this range, so one here means a damaged stream.
        if (x < -kMaxSteps || x > kMaxSteps || y < -kMaxSteps || y > kMaxSteps) return false;
        Remember(s, move, e.pointerId, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
        e.position = {static_cast<float>(x) / kStep, static_cast<float>(y) / kStep};
        Input::SupplyPointerEvent(e);
        break;
      }
      case KeyItem: {
        const std::uint32_t key = r.Unsigned();
        const bool down = r.Bit();
        if (key >= static_cast<std::uint32_t>(Key::Count)) return false;
        Input::SupplyKeyEvent({static_cast<Key>(key), down});
        break;
      }
      case TextItem: {
        const std::uint32_t len = r.Unsigned();
        if (len > kMaxText) return false;
        char text[kMaxText];
        for (std::uint32_t i = 0; i < len; ++i) text[i] = static_cast<char>(r.Bits(8));
        Input::SupplyText(std::string_view(text, len));
        break;
      }
      case Stick: {
        const float x = ReadFloat(r), y = ReadFloat(r);
        // Written as a negated range test so that NaN, which fails these comparisons, is turned
        // down as well.
        if (!(x >= -1.f && x <= 1.f && y >= -1.f && y <= 1.f)) return false;
        Input::SupplyStick({x, y});
        break;
      }
      case ScreenItem: {
        const std::uint32_t w = r.Unsigned(), h = r.Unsigned();
        if (w > kMaxScreen || h > kMaxScreen) return false;
        const float dpi = ReadFloat(r);
        // A braced list is evaluated left to right, which function arguments are not sure to be;
        // the order here has to match the one AfterInputPromoted writes.
        Rect safe{ReadFloat(r), ReadFloat(r), ReadFloat(r), ReadFloat(r)};
        auto inRange = [](float v, float lo, float hi) { return v >= lo && v <= hi; };  // NaN is not
        if (!inRange(dpi, 1.f, 10000.f) || !inRange(safe.x, 0.f, 32768.f) || !inRange(safe.y, 0.f, 32768.f) ||
            !inRange(safe.width, 0.f, 32768.f) || !inRange(safe.height, 0.f, 32768.f))
          return false;
        Screen::SetSize(static_cast<int>(w), static_cast<int>(h));
        Screen::SetDpi(dpi);
        Screen::SetSafeArea(safe);
        s.screen = ScreenState::Now();
        break;
      }
      case NoticeItem: {
        const bool isFocus = r.Bit(), value = r.Bit();
        if (s.notices.size() >= kMaxNotices) return false;
        s.notices.push_back({isFocus, value});  // the journal passes them on
        break;
      }
      // Items carry no length, so an unknown one cannot be skipped.
      default: return false;
    }
    if (r.failed()) return false;
  }
  return true;
}

}  // namespace

namespace {
// FNV-1a over 32-bit words.
struct Hash {
  std::uint32_t h = 2166136261u;
  void Add(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      h ^= (v >> (8 * i)) & 0xFFu;
      h *= 16777619u;
    }
  }
  void Add(float f) { Add(BitCast<std::uint32_t>(f)); }
};
}  // namespace

StateCheck StateCheck::Take(const Scene& scene, std::uint32_t frame) {
  // Bones are among the places: figures left unposed out of view take the
  // pose they show, whatever the window's cull saw.
  Animator::PoseAll();
  StateCheck c;
  c.frame = frame;
  c.random = Random::StateHash();
  c.time = BitCast<std::uint32_t>(Time::time());
  Hash places;
  std::uint32_t objects = 0;
  scene.ForEachObject([&](const GameObject& go) {
    // The world's objects and places; the screens' widgets are presentation
    // (their animations may use the library's math, which differs by
    // platform, and a page has a button or two more than a window).
    if (go.GetComponent<RectTransform>()) return;
    // Inactive objects count here but stay out of the places hash, so an object switched off shows
    // in the places and not in the number.
    ++objects;
    if (!go.activeInHierarchy()) return;
    const Transform& t = go.transform();
    for (float f :
         {t.localPosition().x, t.localPosition().y, t.localPosition().z, t.localRotation().x, t.localRotation().y,
          t.localRotation().z, t.localRotation().w, t.localScale().x, t.localScale().y, t.localScale().z})
      places.Add(f);
  });
  c.objects = objects;
  c.places = places.h;
  return c;
}

std::string StateCheck::Differences(const StateCheck& recorded, const StateCheck& now) {
  std::string parts;
  auto add = [&parts](const std::string& part) { parts += (parts.empty() ? "" : ", ") + part; };
  if (recorded.random != now.random) add("the random generator's state");
  if (recorded.time != now.time)
    add("the game time (" + std::to_string(BitCast<float>(recorded.time)) + " s recorded, " +
        std::to_string(BitCast<float>(now.time)) + " s now)");
  if (recorded.objects != now.objects)
    add("the number of objects (" + std::to_string(recorded.objects) + " recorded, " + std::to_string(now.objects) +
        " now)");
  if (recorded.places != now.places) add("the objects' places");
  return parts.empty() ? "nothing" : parts;
}

// Returns the journal to its state before any use. It leaves Input's mode alone; StartRecording
// and StartPlayback set that right after calling it.
void InputJournal::Reset() {
  JournalState& s = TheJournal();
  s.recording = s.playing = s.started = false;
  s.stream.clear();
  s.writer = BitWriter(s.stream);
  s.reader = BitReader(nullptr, 0);
  s.frames = s.frame = 0;
  s.hostTime = 0.0;
  s.steps = 0;
  s.lastDeltaSteps = 0;
  s.deltaStep = 0;
  // Recorder and player must both start from these values, as the first delta and the first
  // pointer event are stored relative to them.
  s.lastX = s.lastY = s.stepX = s.stepY = s.lastId = 0;
  s.lastWasMove = false;
  s.lastStick = Vector2(0.f);
  s.screen = {};
  s.notices.clear();
  s.checks.clear();
  s.nextCheck = 0;
  s.checkThisFrame = false;
  s.compared = 0;
  s.mismatched = false;
  s.failure.clear();
  (void)journalRegistered;
}

void InputJournal::StartRecording() {
  Reset();
  JournalState& s = TheJournal();
  s.stream.reserve(64 * 1024);  // a few minutes without growing
  s.checks.reserve(256);
  s.recording = true;
  Input::SetJournal(Input::Journal::Recording);
}

void InputJournal::StartPlayback(std::vector<std::uint8_t> stream, std::uint32_t frames,
                                 std::vector<StateCheck> checks) {
  Reset();
  JournalState& s = TheJournal();
  s.stream = std::move(stream);
  // The reader gets a pointer to the bytes, so it is made after the move, and the stream must stay
  // unchanged while it plays.
  s.reader = BitReader(s.stream.data(), s.stream.size());
  s.frames = frames;
  s.checks = std::move(checks);
  s.playing = s.started = true;
  Input::SetJournal(Input::Journal::Playing);
}

// Keeps the stream, the checks and `started`, so results can still be read and EndFrame can
// compare the frame that ended the playback.
void InputJournal::Stop() {
  JournalState& s = TheJournal();
  s.recording = s.playing = false;
  Input::SetJournal(Input::Journal::Off);
}

bool InputJournal::recording() { return TheJournal().recording; }
bool InputJournal::playing() { return TheJournal().playing; }
bool InputJournal::finished() {
  const JournalState& s = TheJournal();
  return !s.playing && s.started && (s.frame >= s.frames || !s.failure.empty());
}
const std::string& InputJournal::failure() { return TheJournal().failure; }

// The bits the writer still holds go into the copy alone, so the recording can carry on in the
// middle of a byte.
std::vector<std::uint8_t> InputJournal::TakeStream() {
  JournalState& s = TheJournal();
  std::vector<std::uint8_t> copy = s.stream;
  s.writer.AppendPending(copy);
  return copy;
}

const std::vector<StateCheck>& InputJournal::checks() { return TheJournal().checks; }
std::size_t InputJournal::streamBits() { return TheJournal().writer.bitCount(); }
std::uint32_t InputJournal::frames() { return TheJournal().recording ? TheJournal().frame : TheJournal().frames; }
int InputJournal::checksCompared() { return TheJournal().compared; }
const StateCheck* InputJournal::firstMismatch(StateCheck* now) {
  JournalState& s = TheJournal();
  if (!s.mismatched) return nullptr;
  if (now) *now = s.mismatchNow;
  return &s.mismatchRecorded;
}

float InputJournal::BeginFrame(float hostDelta, Scene& scene) {
  JournalState& s = TheJournal();
  if (s.recording) {
    ++s.frame;
    return RecordDelta(s, hostDelta);
  }
  if (!s.playing) return hostDelta;
  if (s.frame >= s.frames) {
    Stop();
    return hostDelta;
  }
  ++s.frame;
  BitReader& r = s.reader;
  if (!r.Bit()) {
    const std::int32_t step = r.Signed();
    const std::int64_t d = static_cast<std::int64_t>(s.lastDeltaSteps) + step;
    if (d < 0 || d > 60 * static_cast<std::int64_t>(kDeltaSteps)) {
      Fail(s, "a frame delta out of range");
      return hostDelta;
    }
    s.lastDeltaSteps = static_cast<std::int32_t>(d);
  }
  if (r.failed()) {
    Fail(s, "the input stream ends early");
    return hostDelta;
  }
  s.notices.clear();
  if (r.Bit() && !PlayItems(s)) {
    Fail(s, "a damaged input stream");
    return hostDelta;
  }
  // Broadcast only now that the whole frame has been read. Notice adds nothing while playing, so a
  // handler that triggers one cannot grow the vector under this loop.
  for (const HostNotice& n : s.notices) {
    if (n.isFocus)
      scene.BroadcastApplicationFocus(n.value);
    else
      scene.BroadcastApplicationPause(n.value);
  }
  s.notices.clear();
  // The recorded screen holds whatever size the host's window has.
  if (s.screen.width > 0) {
    Screen::SetSize(s.screen.width, s.screen.height);
    Screen::SetDpi(s.screen.dpi);
    Screen::SetSafeArea(s.screen.safe);
  }
  return static_cast<float>(s.lastDeltaSteps) / kDeltaSteps;
}

// Has to run after BeginFrame, which sets deltaStep, and once Input holds the frame's events.
// Anything written here must be read back by PlayItems in the same form.
void InputJournal::AfterInputPromoted() {
  JournalState& s = TheJournal();
  if (!s.recording) return;
  const std::string& text = Input::textInput();
  // The number goes ahead of the items, so it is worked out first and has to equal what is written
  // below. Text counts by pieces: 600 bytes give (600 + 255) / 256 = 3, of 256, 256 and 88 bytes.
  const std::size_t count = (ScreenState::Now() == s.screen ? 0 : 1) +
                            (BitCast<std::uint64_t>(Input::stick()) != BitCast<std::uint64_t>(s.lastStick) ? 1 : 0) +
                            s.notices.size() + Input::pointerEvents().size() + Input::keyEvents().size() +
                            (text.size() + kMaxText - 1) / kMaxText;
  // Tested before the first bit is written, so the stream ends on a whole frame; this frame is
  // taken off the count because nothing of it is kept.
  if (count > kMaxItems) {
    Log::Warning("InputJournal:: more input in one frame than a replay keeps; the recording ends at frame " +
                 std::to_string(s.frame - 1));
    --s.frame;
    Stop();
    return;
  }
  // The frame's delta, then one bit: is there anything more.
  if (s.deltaStep == 0) {
    s.writer.Bit(true);
  } else {
    s.writer.Bit(false);
    s.writer.Signed(s.deltaStep);
  }
  const ScreenState screen = ScreenState::Now();
  const bool screenChanged = !(screen == s.screen);
  const bool stickChanged = BitCast<std::uint64_t>(Input::stick()) != BitCast<std::uint64_t>(s.lastStick);
  const bool any = screenChanged || stickChanged || !s.notices.empty() || !Input::pointerEvents().empty() ||
                   !Input::keyEvents().empty() || !text.empty();
  s.writer.Bit(any);
  if (!any) return;
  // The tests behind `any` are the terms of `count`, so count is at least 1 here and the
  // subtraction cannot wrap.
  s.writer.Unsigned(static_cast<std::uint32_t>(count - 1));  // how many items follow
  if (screenChanged) {
    s.writer.Unsigned(ScreenItem);
    s.writer.Unsigned(static_cast<std::uint32_t>(screen.width));
    s.writer.Unsigned(static_cast<std::uint32_t>(screen.height));
    for (float f : {screen.dpi, screen.safe.x, screen.safe.y, screen.safe.width, screen.safe.height})
      WriteFloat(s.writer, f);
    s.screen = screen;
  }
  if (stickChanged) {
    s.writer.Unsigned(Stick);
    WriteFloat(s.writer, Input::stick().x);
    WriteFloat(s.writer, Input::stick().y);
    s.lastStick = Input::stick();
  }
  for (const HostNotice& n : s.notices) {
    s.writer.Unsigned(NoticeItem);
    s.writer.Bit(n.isFocus);
    s.writer.Bit(n.value);
  }
  s.notices.clear();
  for (const PointerEvent& e : Input::pointerEvents()) WritePointer(s, e);
  for (const Input::KeyEvent& k : Input::keyEvents()) {
    s.writer.Unsigned(KeyItem);
    s.writer.Unsigned(static_cast<std::uint32_t>(k.key));
    s.writer.Bit(k.down);
  }
  for (std::size_t at = 0; at < text.size(); at += kMaxText) {
    const std::size_t len = std::min<std::size_t>(kMaxText, text.size() - at);
    s.writer.Unsigned(TextItem);
    s.writer.Unsigned(static_cast<std::uint32_t>(len));
    for (std::size_t i = 0; i < len; ++i) s.writer.Bits(static_cast<std::uint8_t>(text[at + i]), 8);
  }
}

void InputJournal::EndFrame(const Scene& scene) {
  JournalState& s = TheJournal();
  if (s.recording) {
    // Frame 0 is left out: it would pass the modulo test though no frame has begun.
    if (s.frame != 0 && (s.frame % kCheckEvery == 0 || s.checkThisFrame))
      s.checks.push_back(StateCheck::Take(scene, s.frame));
    s.checkThisFrame = false;
    return;
  }
  // Tests `started` and not `playing`, so the last frame is still compared although Stop runs just
  // below.
  if (!s.started) return;
  if (s.playing && s.frame >= s.frames) Stop();  // the last frame: the host's input counts from the next
  // Whatever frames the recording checked, on the beat or at its end.
  if (s.frame > s.frames || s.nextCheck >= s.checks.size() || s.checks[s.nextCheck].frame != s.frame) return;
  const StateCheck now = StateCheck::Take(scene, s.frame);
  const StateCheck& recorded = s.checks[s.nextCheck++];
  ++s.compared;
  if (!s.mismatched && !(recorded == now)) {
    s.mismatched = true;
    s.mismatchRecorded = recorded;
    s.mismatchNow = now;
  }
}

void InputJournal::CheckAtFrameEnd() {
  if (TheJournal().recording) TheJournal().checkThisFrame = true;
}

void InputJournal::CheckLastFrame(const Scene& scene) {
  JournalState& s = TheJournal();
  // Skips a frame that EndFrame has already checked: playback compares one check per frame, so a
  // second for the same frame would block those after it.
  if (!s.recording || s.frame == 0 || (!s.checks.empty() && s.checks.back().frame == s.frame)) return;
  s.checks.push_back(StateCheck::Take(scene, s.frame));
}

// Tells the caller whether to pass the notice on itself. While recording it is both kept and
// passed on.
bool InputJournal::Notice(bool isFocus, bool value) {
  JournalState& s = TheJournal();
  if (s.playing) return false;
  if (s.recording) s.notices.push_back({isFocus, value});
  return true;
}

}  // namespace Platform
