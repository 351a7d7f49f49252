#pragma once

namespace Platform {

// How finely a frame is drawn on a screen with more pixels than its frame
// time can pay for, in pixels per window point (the browser's CSS pixel),
// at two levels: the canvas, which the interface is drawn at, and the 3D
// world, drawn at a density of its own no finer than the canvas and
// stretched under the interface. The canvas is capped (a most pixels it
// has); both step down when frames come late (the world first, down to its
// floor, then the canvas, down to one pixel a point) and back up when they
// are on time (the canvas first: the interface's text is what blurs).
class ResolutionScale {
 public:
  struct Settings {
    float targetSeconds = 1.f / 60.f;  // the frame the browser asks for
    float lateFactor = 1.25f;          // a window averaging above target x this is late
    float onTimeFactor = 1.1f;         // one averaging at most target x this is on time
    int windowFrames = 20;             // frames averaged per decision at most
    float windowSeconds = 0.5f;        // or fewer frames that took this long (slow frames)
    float step = 0.25f;                // density change per decision; very late frames step the world down further
    float minDensity = 0.75f;          // the world's floor
    int maxPixels = 700000;            // the canvas never has more
    int holdWindows = 3;               // on-time windows before a step up
    int maxHoldWindows = 48;           // the hold doubles after a step up that came late
  };

  ResolutionScale() : ResolutionScale(Settings{}) {}
  explicit ResolutionScale(const Settings& s) : _s(s), _hold(s.holdWindows) {}

  // The window: `points` wide and high, on a screen of `pixelRatio` pixels a
  // point. Neither density goes above the screen's own nor the canvas's
  // above the cap; a new screen starts at the finest they allow.
  void SetScreen(int pointsWide, int pointsHigh, float pixelRatio);
  // One frame's duration (the time since the previous one).
  void AddFrame(float seconds);

  // Pixels a point for the canvas, at least 1.
  float canvasRatio() const { return _canvas; }
  // The part of the canvas's size the world's picture is drawn at, in (0, 1].
  float scale() const;
  float density() const { return _density; }
  float ceiling() const { return _ceiling; }
  int holdWindows() const { return _hold; }
  const Settings& settings() const { return _s; }

 private:
  Settings _s;
  float _density = 1.f;
  float _canvas = 1.f;
  float _ceiling = 1.f;  // the canvas's finest: the screen's own, or the cap's when lower
  float _sum = 0.f;
  int _frames = 0;
  int _onTime = 0;
  int _hold;
  bool _lastWasUp = false;
  bool _screenSet = false;
};

}  // namespace Platform
