/*
 * Reads camera and bend settings from a JSON object over a set of defaults. Load returns early
 * with all defaults when the file can't be read or parsed; after that each key is checked on its
 * own, so one bad value costs only itself. ReadCurve turns [size, value] pairs into an animation
 * curve and ReadNumber takes a single number within limits; both leave their output untouched when
 * the key is absent or bad.
 */
#include "content/PresentationAssets.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/log/Log.h"

namespace Content {
namespace {
using nlohmann::json;

// An absent key also returns true, since the default then simply stays; false means the key was
// present but rejected.
bool ReadCurve(const json& j, const char* key, Platform::AnimationCurve& out, const std::string& path) {
  if (!j.contains(key)) return true;
  const json& keys = j[key];
  std::vector<std::pair<float, float>> points;
  if (keys.is_array()) {
    for (const json& k : keys) {
      if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) {
        // Clearing the points sends a malformed key down the same path as a list that is too
        // short, so one warning below covers both.
        points.clear();
        break;
      }
      float t = k[0].get<float>(), v = k[1].get<float>();
      if (!std::isfinite(t) || !std::isfinite(v) || (!points.empty() && t <= points.back().first)) {
        points.clear();
        break;
      }
      points.emplace_back(t, v);
    }
  }
  if (points.size() < 2) {
    Platform::Log::Warning("PresentationAssets:: " + path + ": \"" + key +
                           "\" must be at least two [size, value] pairs with rising sizes; default kept");
    return false;
  }
  // Piecewise straight segments: slopes from the neighbouring keys.
  std::vector<Platform::Keyframe> frames;
  // For the pairs [0, 10], [10, 30], [30, 40] the slopes are 2 and 0.5, so the middle key gets 2
  // in and 0.5 out. The end keys use their single slope on both sides. Rising sizes keep the
  // divisors above zero.
  for (std::size_t i = 0; i < points.size(); ++i) {
    float in = i > 0 ? (points[i].second - points[i - 1].second) / (points[i].first - points[i - 1].first) : 0.f;
    float outSlope = i + 1 < points.size()
                         ? (points[i + 1].second - points[i].second) / (points[i + 1].first - points[i].first)
                         : 0.f;
    if (i == 0) in = outSlope;
    if (i + 1 == points.size()) outSlope = in;
    frames.push_back({points[i].first, points[i].second, in, outSlope});
  }
  out = Platform::AnimationCurve(std::move(frames));
  return true;
}

void ReadNumber(const json& j, const char* key, float& out, float lo, float hi, const std::string& path) {
  if (!j.contains(key)) return;
  if (!j[key].is_number() || !std::isfinite(j[key].get<double>()) || j[key].get<double>() < lo ||
      j[key].get<double>() > hi) {
    Platform::Log::Warning("PresentationAssets:: " + path + ": \"" + key + "\" is not a number in range; default kept");
    return;
  }
  out = j[key].get<float>();
}
}  // namespace

PresentationAssets PresentationAssets::Load(const std::string& path) {
  PresentationAssets a;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Platform::Log::Warning("PresentationAssets:: Cannot read " + path + "; using defaults");
    return a;
  }
  // With exceptions turned off, broken JSON comes back as a discarded value, which the next check
  // catches.
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Platform::Log::Warning("PresentationAssets:: " + path + " is not a JSON object; using defaults");
    return a;
  }
  if (j.contains("distanceInLobby")) {
    const json& d = j["distanceInLobby"];
    if (d.is_array() && d.size() == 3 && d[0].is_number() && d[1].is_number() && d[2].is_number())
      a.distanceInLobby = {d[0].get<float>(), d[1].get<float>(), d[2].get<float>()};
    else
      Platform::Log::Warning("PresentationAssets:: " + path + ": \"distanceInLobby\" must be [x, y, z]; default kept");
  }
  ReadCurve(j, "heightByTowerSize", a.heightByTowerSize, path);
  ReadCurve(j, "depthByTowerSize", a.depthByTowerSize, path);
  ReadNumber(j, "pitchDegrees", a.pitchDegrees, 5.f, 89.f, path);
  ReadNumber(j, "fieldOfView", a.fieldOfView, 10.f, 120.f, path);
  ReadNumber(j, "bendStrength", a.bendStrength, 0.f, 0.05f, path);
  return a;
}

}  // namespace Content
