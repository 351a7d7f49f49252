#pragma once
// The one choke point everything entering the simulation passes: each frame's
// delta, its input as the game saw it (pointer, keys, text, the stick), the
// screen's size and the host's focus and pause notices. Recording packs them
// into a bit stream; playing gives them back frame by frame in place of the
// host's, and ignores what the host and the game inject meanwhile. Every
// `kCheckEvery` frames a check value of the game state is kept (recording)
// or compared (playing).
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

class Scene;

// A check of the game state at the end of a frame: each part is a hash.
struct StateCheck {
  std::uint32_t frame = 0;    // frames since the journal started, counting from 1
  std::uint32_t random = 0;   // the generator's state
  std::uint32_t time = 0;     // the game time's bits
  std::uint32_t objects = 0;  // live scene objects (not widgets)
  std::uint32_t places = 0;   // active world objects' local positions, rotations and scales (not widgets)
  bool operator==(const StateCheck&) const = default;
  // "the random generator, the objects' places": the parts that differ.
  static std::string Differences(const StateCheck& recorded, const StateCheck& now);
  static StateCheck Take(const Scene& scene, std::uint32_t frame);
};

class InputJournal {
 public:
  static constexpr std::uint32_t kCheckEvery = 240;  // 4 s at 60 frames a second
  // A frame delta is kept in steps of 1/960 s of the run's running total, so
  // a window's uneven frames take a bit or two each.
  static constexpr float kDeltaSteps = 960.f;

  // Starts recording with the next frame (the stream starts empty).
  static void StartRecording();
  // Starts playing the stream with the next frame: `frames` frames, and the
  // checks to compare against.
  static void StartPlayback(std::vector<std::uint8_t> stream, std::uint32_t frames, std::vector<StateCheck> checks);
  static void Stop();
  static bool recording();
  static bool playing();
  // Playing: every frame of the stream has been given back (or the stream
  // turned out damaged: see failure()).
  static bool finished();
  static const std::string& failure();

  // Recording: the stream so far (flushed to whole bytes) and its checks.
  static std::vector<std::uint8_t> TakeStream();
  static const std::vector<StateCheck>& checks();
  // Recording: this frame's end is checked too (a match's end, which a
  // replay may stop at).
  static void CheckAtFrameEnd();
  // Recording, right after the last frame (before anything else touches the
  // scene): its end is checked, so a replay's verdict covers the frames after
  // the last beat too.
  static void CheckLastFrame(const Scene& scene);
  static std::uint32_t frames();
  // Recording: the stream's length in bits, up to the frame just ended.
  static std::size_t streamBits();
  // Playing: the checks compared so far and the first that differed.
  static int checksCompared();
  static const StateCheck* firstMismatch(StateCheck* now = nullptr);

  // Engine hooks. BeginFrame returns the delta the frame runs with.
  static float BeginFrame(float hostDelta, Scene& scene);
  static void AfterInputPromoted();
  static void EndFrame(const Scene& scene);
  // The host's focus or pause: false when the journal plays (the recorded ones come instead).
  static bool Notice(bool isFocus, bool value);

  static void Reset();
};

}  // namespace Platform
