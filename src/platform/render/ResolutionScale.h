#pragma once

namespace Platform {

// How finely the 3D world is drawn, as a pixel density: world pixels per
// window point (the browser's CSS pixel). The interface is always drawn at
// the full density of the screen; the world's picture is drawn smaller and
// stretched under it when the screen has more pixels than the frame time can
// pay for. The density is capped (a most pixels the world is drawn with)
// and steps down when frames come late and back up when they are on time.
class ResolutionScale {
 public:
  struct Settings {
    float targetSeconds = 1.f / 60.f;  // the frame the browser asks for
    float lateFactor = 1.25f;          // a window averaging above target x this is late
    float onTimeFactor = 1.1f;         // one averaging at most target x this is on time
    int windowFrames = 20;             // frames averaged per decision at most
    float windowSeconds = 0.5f;        // or fewer frames that took this long (slow frames)
    float step = 0.25f;                // density change per decision; very late frames step down further
    float minDensity = 0.75f;
    int maxPixels = 1280 * 1280;  // the world's picture never has more
    int holdWindows = 3;          // on-time windows before a step up
    int maxHoldWindows = 48;      // the hold doubles after a step up that came late
  };

  ResolutionScale() : ResolutionScale(Settings{}) {}
  explicit ResolutionScale(const Settings& s) : _s(s), _hold(s.holdWindows) {}

  // The window: `points` wide and high, at `pixelRatio` pixels a point. The
  // density never goes above the screen's own nor above the cap.
  void SetScreen(int pointsWide, int pointsHigh, float pixelRatio);
  // One frame's duration (the time since the previous one).
  void AddFrame(float seconds);
  // The part of the screen's full size the world's picture is drawn at, in (0, 1].
  float scale() const;
  float density() const { return _density; }
  float ceiling() const { return _ceiling; }
  int holdWindows() const { return _hold; }
  const Settings& settings() const { return _s; }

 private:
  Settings _s;
  float _density = 1.f;
  float _ceiling = 1.f;  // the screen's own density, or the cap's when lower
  float _pixelRatio = 1.f;
  float _sum = 0.f;
  int _frames = 0;
  int _onTime = 0;
  int _hold;
  bool _lastWasUp = false;
  bool _screenSet = false;
};

}  // namespace Platform
