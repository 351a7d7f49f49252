#pragma once
#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"

namespace Platform {

// Handle of a running tween (made by Tweens). Handles are plain values; one
// whose tween has ended (completed or killed) is inert, so keeping it around
// is harmless. A tween starts playing on its own in the next frame and ends
// itself when done. A tween appended to a sequence is driven by it and no
// longer obeys Play, Pause, Complete or Kill of its own.
class Tween {
 public:
  Tween() = default;

  bool IsActive() const;
  bool IsPlaying() const;
  // Length without the delay; for a sequence, the length of its timeline.
  float Duration() const;
  // Time played so far, the delay included.
  float Elapsed() const;

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // Runs on unscaled time (time scale 0 does not stop it).
  Tween& SetUpdate(bool ignoreTimeScale);
  Tween& OnComplete(std::function<void()> callback);
  Tween& Play();
  Tween& Pause();
  // Jumps to the end (every remaining step of a sequence in order), fires
  // the completion callback and ends the tween.
  void Complete();
  // Ends the tween where it is, without its callback (unless `complete`).
  void Kill(bool complete = false);

  bool operator==(const Tween& o) const { return _index == o._index && _generation == o._generation; }

 protected:
  friend class Tweens;
  friend class Sequence;
  Tween(std::uint32_t index, std::uint32_t generation) : _index(index), _generation(generation) {}
  std::uint32_t _index = 0;
  std::uint32_t _generation = 0;  // 0 never names a live tween
};

// A timeline of tweens, intervals and callbacks. Each nested tween takes its
// start value when the sequence first reaches it, so "scale up, wait, scale
// down" works on one transform.
class Sequence : public Tween {
 public:
  Sequence() = default;
  // At the end of the timeline.
  Sequence& Append(Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  // At the start of the last appended or inserted tween.
  Sequence& Join(Tween tween);
  Sequence& Insert(float atSeconds, Tween tween);

 private:
  friend class Tweens;
  using Tween::Tween;
};

}  // namespace Platform
