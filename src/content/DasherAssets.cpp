/*
 * Reads gameplay settings from a JSON file over the built-in defaults. Load turns the file into
 * text and Parse checks it, then hands each section and key to a Reader with the field to fill and
 * its limits. Each value stands alone: a bad one is logged and keeps its own default while the
 * rest still load. A file that can't be read, or text that isn't a JSON object, gives the defaults
 * throughout.
 */
#include "content/DasherAssets.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log/Log.h"

namespace Content {

namespace {

using Json = nlohmann::json;

// Holds references only, so the parsed document and the source name must outlive it; Parse keeps
// both alive for as long as it reads.
struct Reader {
  const Json& root;
  const std::string& source;

  // Null covers a missing section, a section that isn't an object and a missing key alike. The
  // readers then return without a warning, so a file may list just the values it changes.
  const Json* Find(const char* section, const char* key) const {
    auto s = root.find(section);
    if (s == root.end() || !s->is_object()) return nullptr;
    auto v = s->find(key);
    return v == s->end() ? nullptr : &*v;
  }

  void Warn(const char* section, const char* key, const char* why) const {
    Platform::Log::Warning("DasherAssets:: " + source + ": " + section + "." + key + " " + why + "; default kept");
  }

  // A finite number within [lo, hi], else the default.
  void Number(const char* section, const char* key, float& out, float lo, float hi) const {
    const Json* v = Find(section, key);
    if (!v) return;
    if (!v->is_number()) return Warn(section, key, "is not a number");
    double d = v->get<double>();
    // The check is made on the double, before narrowing to float, and a refused value never
    // touches the field.
    if (!std::isfinite(d) || d < lo || d > hi) return Warn(section, key, "is out of range");
    out = static_cast<float>(d);
  }

  void Integer(const char* section, const char* key, int& out, int lo, int hi) const {
    const Json* v = Find(section, key);
    if (!v) return;
    // A number written with a fraction part is refused even when it is whole: 5 passes, 5.0
    // doesn't.
    if (!v->is_number_integer()) return Warn(section, key, "is not an integer");
    // Read wide so that a value too big for int, such as 3000000000, meets the range check as
    // itself rather than after a narrowing cast. Both limits are allowed values.
    auto i = v->get<long long>();
    if (i < lo || i > hi) return Warn(section, key, "is out of range");
    out = static_cast<int>(i);
  }

  void Curve(const char* section, const char* key, std::vector<std::pair<float, float>>& out) const {
    const Json* v = Find(section, key);
    if (!v) return;
    // Keys gather here and replace the field only once all have passed, so a bad last key can't
    // leave half a curve behind.
    std::vector<std::pair<float, float>> keys;
    if (!v->is_array() || v->empty()) return Warn(section, key, "is not a list of [x, y] keys");
    for (const Json& k : *v) {
      if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
        return Warn(section, key, "has a key that is not [x, y]");
      float x = k[0].get<float>(), y = k[1].get<float>();
      // x must rise strictly: in [[0, 9], [50, 6], [50, 5]] the third key fails because 50 <= 50,
      // and the whole default curve is kept. A single key is accepted.
      if (!std::isfinite(x) || !std::isfinite(y) || (!keys.empty() && x <= keys.back().first))
        return Warn(section, key, "has keys out of order");
      keys.emplace_back(x, y);
    }
    out = std::move(keys);
  }
};

}  // namespace

DasherAssets DasherAssets::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Platform::Log::Warning("DasherAssets:: Cannot read " + path + "; using built-in values");
    return {};
  }
  std::stringstream text;
  text << in.rdbuf();
  // The path goes along as the source name, so each warning says which file it is about.
  return Parse(text.str(), path);
}

DasherAssets DasherAssets::Parse(const std::string& text, const std::string& source) {
  DasherAssets a;
  // With exceptions switched off, broken or empty text comes back as a discarded value, which the
  // next test catches together with valid JSON of another kind, such as a list.
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Platform::Log::Error("DasherAssets:: " + source + " is not a JSON object; using built-in values");
    return a;
  }
  Reader r{root, source};
  r.Integer("dasher", "initialMass", a.initialMass, 0, 100000);
  r.Integer("dasher", "massLimit", a.massLimit, 1, 100000);
  // Keys are matched letter for letter, this spelling included; any other spelling counts as a
  // missing key and keeps the default silently.
  r.Number("dasher", "massRecievedFromOpponents", a.massRecievedFromOpponents, 0.f, 10.f);
  r.Number("dasher", "maxSpeed", a.maxSpeed, 0.f, 1000.f);
  r.Curve("dasher", "massToSpeed", a.massToSpeed);
  r.Number("dasher", "pushAwayFadeSpeed", a.pushAwayFadeSpeed, 0.f, 1000.f);
  r.Number("dasher", "minDirInterpolationSpeed", a.minDirInterpolationSpeed, 0.f, 1000.f);
  r.Number("dasher", "maxDirInterpolationSpeed", a.maxDirInterpolationSpeed, 0.f, 1000.f);
  r.Integer("dasher", "maxDasherPursuers", a.maxDasherPursuers, 0, 1000);
  r.Number("dasher", "towerMaxCollapseTime", a.towerMaxCollapseTime, 0.f, 100.f);
  // The lower limit is above zero, so a radius of 0 is refused with a warning and the default
  // stays.
  r.Number("dasher", "bodyRadius", a.bodyRadius, 0.01f, 100.f);
  r.Number("dasher", "sensorRadius", a.sensorRadius, 0.01f, 100.f);
  r.Number("tower", "tileHeight", a.tileHeight, 0.001f, 10.f);
  r.Number("tower", "tileSize", a.tileSize, 0.01f, 100.f);
  r.Integer("tower", "tilesLimit", a.tilesLimit, 0, 4096);
  r.Number("tower", "tilePlaceDuration", a.tilePlaceDuration, 0.f, 100.f);
  r.Number("tower", "maxAnimTime", a.maxAnimTime, 0.f, 100.f);
  r.Number("tower", "elevation", a.elevation, 0.f, 100.f);
  r.Number("tower", "upTime", a.upTime, 0.f, 100.f);
  r.Number("tower", "downTime", a.downTime, 0.f, 100.f);
  r.Number("tower", "maxTileIncreaseDeltaTime", a.maxTileIncreaseDeltaTime, 0.f, 100.f);
  r.Number("bend", "magnitudeFadingToBottom", a.magnitudeFadingToBottom, 0.f, 1.f);
  r.Number("bend", "tilesMoveTime", a.tilesMoveTime, 0.f, 100.f);
  r.Number("bend", "updateDelay", a.updateDelay, 0.f, 100.f);
  // Sections let the file use short keys where the struct needs a prefix: "time" under "trail"
  // fills trailTime, as "maxRadius" under "joystick" fills joystickMaxRadius.
  r.Number("trail", "time", a.trailTime, 0.f, 100.f);
  r.Number("trail", "startWidth", a.trailStartWidth, 0.f, 100.f);
  r.Number("trail", "endWidth", a.trailEndWidth, 0.f, 100.f);
  r.Number("arena", "zoneMargin", a.zoneMargin, 0.f, 1000.f);
  r.Number("arena", "zoneHeight", a.zoneHeight, 0.01f, 10000.f);
  r.Number("arena", "teleporterDepth", a.teleporterDepth, 0.01f, 1000.f);
  r.Number("arena", "teleportExitMargin", a.teleportExitMargin, 0.f, 1000.f);
  r.Number("obstacle", "pushAwayForce", a.obstaclePushAwayForce, 0.f, 1000.f);
  r.Integer("gun", "shootCost", a.shootCost, 0, 100000);
  r.Number("gun", "shootDelay", a.shootDelay, 0.f, 1000.f);
  r.Number("gun", "shootingRange", a.shootingRange, 0.f, 10000.f);
  r.Number("gun", "shootingAngle", a.shootingAngle, 0.f, 360.f);
  r.Number("gun", "bulletFlyingTime", a.bulletFlyingTime, 0.01f, 100.f);
  r.Integer("gun", "bulletDamage", a.bulletDamage, 0, 100000);
  r.Number("gun", "bulletRadius", a.bulletRadius, 0.01f, 10.f);
  r.Number("gun", "bulletLookRadius", a.bulletLookRadius, 0.01f, 10.f);
  r.Number("joystick", "maxRadius", a.joystickMaxRadius, 0.f, 10000.f);
  r.Number("joystick", "baseSize", a.joystickBaseSize, 0.f, 10000.f);
  r.Number("joystick", "handleSize", a.joystickHandleSize, 0.f, 10000.f);
  // Runs after all the reads because each rate is only checked alone there. A minimum of 12 with a
  // maximum of 4 becomes 4 and 12. If the file gives one of the two, it is compared with the
  // other's default, and the swap can then move that default to the other field.
  if (a.maxDirInterpolationSpeed < a.minDirInterpolationSpeed) {
    Platform::Log::Warning("DasherAssets:: " + source + ": turning rates out of order; swapped");
    std::swap(a.minDirInterpolationSpeed, a.maxDirInterpolationSpeed);
  }
  return a;
}

}  // namespace Content
