/*
 * Turns JSON text into checked values for the asset loaders. ReadFile loads a file and hands its
 * text to ParseText, which accepts only an object at the top; the typed reads then look a key up
 * through Member, check its type and range, and write the result only once all checks pass. A
 * failed read logs one line through Problem, and the caller just gets false. Error and Problem
 * share one counter, so Problems() covers parse failures and bad members alike.
 */
#include "assets/AssetReader.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/log/Log.h"

namespace Data::Assets {

namespace {
// The JSON library's own word for the kind of value, such as "null" or "array", used in the log
// lines.
const char* TypeName(const nlohmann::json& v) { return v.type_name(); }
}  // namespace

// Opens in binary mode so that the bytes reach the parser unchanged. On a file that cannot be
// opened `out` keeps its old value, as ParseText is not reached.
bool AssetReader::ReadFile(const std::string& path, Json& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Error("cannot read the file");
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseText(text, out);
}

// Unlike the member reads, this overwrites `out` even when it fails: it then holds a discarded
// value or something other than an object, so check the result before using it.
bool AssetReader::ParseText(std::string_view text, Json& out) {
  // The last two arguments turn exceptions off, so bad text gives a discarded value instead of a
  // throw, and let the file contain comments.
  out = Json::parse(text, nullptr, false, true);
  if (out.is_discarded()) {
    Error("not valid JSON");
    return false;
  }
  if (!out.is_object()) {
    Error(std::string("expected an object at the top, found ") + TypeName(out));
    return false;
  }
  return true;
}

// `consequence` may be null or empty; the line then ends after `what`.
void AssetReader::Problem(const std::string& place, const std::string& what, const char* consequence) {
  ++_problems;
  std::string line = _owner + ":: " + _file + ": " + place + ": " + what;
  if (consequence && *consequence) line += std::string(", ") + consequence;
  Platform::Log::Warning(line);
}

void AssetReader::Error(const std::string& what) {
  ++_problems;
  Platform::Log::Error(_owner + ":: " + _file + ": " + what);
}

// An empty place stands for the top of the file, so "size" there stays "size", while under "body"
// it becomes "body.size".
std::string AssetReader::Join(const std::string& place, const char* key) {
  return place.empty() ? std::string(key) : place + "." + key;
}

std::string AssetReader::Index(const std::string& place, std::size_t i) {
  return place + "[" + std::to_string(i) + "]";
}

// The result points into `object` and is valid only while that lives unchanged. `optional`
// silences just a missing key: a parent that is not an object is still logged, and a key holding
// null counts as present, so the typed reads reject it as a wrong type.
const AssetReader::Json* AssetReader::Member(const Json& object, const char* key, const std::string& place,
                                             const char* consequence, bool optional) {
  if (!object.is_object()) {
    Problem(place, std::string("expected an object, found ") + TypeName(object), consequence);
    return nullptr;
  }
  auto it = object.find(key);
  if (it == object.end()) {
    if (!optional) Problem(Join(place, key), "missing", consequence);
    return nullptr;
  }
  return &*it;
}

bool AssetReader::String(const Json& object, const char* key, const std::string& place, std::string& out,
                         const char* consequence, bool optional) {
  const Json* v = Member(object, key, place, consequence, optional);
  if (!v) return false;
  if (!v->is_string()) {
    Problem(Join(place, key), std::string("expected a string, found ") + TypeName(*v), consequence);
    return false;
  }
  out = v->get<std::string>();
  return true;
}

// Both bounds are allowed values. The check runs on the double before it is narrowed, so a number
// too big for a float is refused rather than converted.
bool AssetReader::Float(const Json& object, const char* key, const std::string& place, float& out, float min, float max,
                        const char* consequence, bool optional) {
  const Json* v = Member(object, key, place, consequence, optional);
  if (!v) return false;
  if (!v->is_number()) {
    Problem(Join(place, key), std::string("expected a number, found ") + TypeName(*v), consequence);
    return false;
  }
  const double d = v->get<double>();
  // NaN compares false with both bounds and would pass them, hence the separate finite check.
  if (!std::isfinite(d) || d < min || d > max) {
    Problem(Join(place, key),
            "bad number " + v->dump() + " (allowed " + std::to_string(min) + " to " + std::to_string(max) + ")",
            consequence);
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

// Only numbers written as integers pass: 3 is read, 3.0 is refused even though its value is whole.
bool AssetReader::Int(const Json& object, const char* key, const std::string& place, int& out, int min, int max,
                      const char* consequence, bool optional) {
  const Json* v = Member(object, key, place, consequence, optional);
  if (!v) return false;
  if (!v->is_number_integer()) {
    Problem(Join(place, key), std::string("expected a whole number, found ") + v->dump(), consequence);
    return false;
  }
  // Values above the signed range are capped at 2^62 before the cast. Without that,
  // 18446744073709551615 would turn into -1 and could pass a range that allows -1; capped, it is
  // above any int `max` and is refused.
  const auto i = v->is_number_unsigned()
                     ? static_cast<long long>(std::min<unsigned long long>(v->get<unsigned long long>(), 1ull << 62))
                     : v->get<long long>();
  if (i < min || i > max) {
    Problem(Join(place, key),
            "bad number " + v->dump() + " (allowed " + std::to_string(min) + " to " + std::to_string(max) + ")",
            consequence);
    return false;
  }
  out = static_cast<int>(i);
  return true;
}

// Reads an array into `out`, which must have room for `maxCount` floats. Elements are written as
// they pass, so a failure at the third leaves two already stored; the callers therefore pass a
// local array and copy it on success. `count` is set only on success.
bool AssetReader::Numbers(const Json& value, const std::string& place, float* out, std::size_t minCount,
                          std::size_t maxCount, float limit, std::size_t& count, const char* consequence) {
  // The wording names just the two ends, which fits the 3 or 4 that Rotation and ColorValue ask
  // for.
  const std::string expected =
      minCount == maxCount ? "expected " + std::to_string(minCount) + " numbers"
                           : "expected " + std::to_string(minCount) + " or " + std::to_string(maxCount) + " numbers";
  if (!value.is_array() || value.size() < minCount || value.size() > maxCount) {
    Problem(place, expected + ", found " + value.dump(), consequence);
    return false;
  }
  for (std::size_t i = 0; i < value.size(); ++i) {
    const Json& e = value[i];
    if (!e.is_number()) {
      Problem(Index(place, i), std::string("expected a number, found ") + TypeName(e), consequence);
      return false;
    }
    const double d = e.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > limit) {
      Problem(Index(place, i), "bad number " + e.dump(), consequence);
      return false;
    }
    out[i] = static_cast<float>(d);
  }
  count = value.size();
  return true;
}

bool AssetReader::Vec3(const Json& object, const char* key, const std::string& place, Platform::Vector3& out,
                       float limit, const char* consequence, bool optional) {
  const Json* v = Member(object, key, place, consequence, optional);
  if (!v) return false;
  float n[3];
  std::size_t count = 0;
  if (!Numbers(*v, Join(place, key), n, 3, 3, limit, count, consequence)) return false;
  out = {n[0], n[1], n[2]};
  return true;
}

// Collects the keys in a local list and moves it to `out` at the end, so a bad key halfway leaves
// the caller's list as it was. The log line names the whole list, not the key that failed.
bool AssetReader::Keys(const Json& object, const char* key, const std::string& place,
                       std::vector<std::pair<float, float>>& out, float limit, const char* what,
                       const char* consequence, bool optional) {
  const Json* v = Member(object, key, place, consequence, optional);
  if (!v) return false;
  std::vector<std::pair<float, float>> keys;
  bool ok = v->is_array() && !v->empty();
  for (std::size_t i = 0; ok && i < v->size(); ++i) {
    const Json& k = (*v)[i];
    ok = k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number();
    if (!ok) break;
    const double x = k[0].get<double>(), y = k[1].get<double>();
    // Rising is judged after narrowing to float: 1.0 and 1.00000001 become the same float, so the
    // second is refused. Equal x values would leave a curve segment of zero width.
    ok = std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= limit && std::fabs(y) <= limit &&
         (keys.empty() || static_cast<float>(x) > keys.back().first);
    if (ok) keys.emplace_back(static_cast<float>(x), static_cast<float>(y));
  }
  if (!ok) {
    Problem(Join(place, key), std::string("not a list of ") + what + " keys in rising order", consequence);
    return false;
  }
  out = std::move(keys);
  return true;
}

// The number of elements picks the form: three are Euler angles, four a quaternion.
bool AssetReader::Rotation(const Json& object, const char* key, const std::string& place, Platform::Quaternion& out,
                           const char* consequence, bool optional) {
  const Json* v = Member(object, key, place, consequence, optional);
  if (!v) return false;
  float n[4];
  std::size_t count = 0;
  if (!Numbers(*v, Join(place, key), n, 3, 4, 1e6f, count, consequence)) return false;
  if (count == 3) {
    out = Platform::Euler(n[0], n[1], n[2]);
    return true;
  }
  // The file stores w last but the constructor takes it first: [0, 0, 0, 2] gives w = 2, and
  // dividing by its length 2 below makes it the unit quaternion with w = 1.
  const Platform::Quaternion q(n[3], n[0], n[1], n[2]);
  const float len = glm::length(q);
  // A length near zero has no usable direction, and dividing by it would give huge or non-finite
  // parts.
  if (!(len > 1e-4f)) {
    Problem(Join(place, key), "a quaternion of zero length", consequence);
    return false;
  }
  out = q / len;
  return true;
}

bool AssetReader::ColorValue(const Json& object, const char* key, const std::string& place, Platform::Color& out,
                             const char* consequence, bool optional) {
  const Json* v = Member(object, key, place, consequence, optional);
  if (!v) return false;
  // Alpha is preset to 1, and Numbers leaves it alone when the array has three elements.
  float n[4] = {0.f, 0.f, 0.f, 1.f};
  std::size_t count = 0;
  // The wide limit lets a channel such as 200 through to the loop below, which reports it with the
  // clearer colour message.
  if (!Numbers(*v, Join(place, key), n, 3, 4, 1e6f, count, consequence)) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (n[i] < 0.f || n[i] > 1.f) {
      Problem(Index(Join(place, key), i), "colour channel outside 0 to 1", consequence);
      return false;
    }
  }
  out = {n[0], n[1], n[2], n[3]};
  return true;
}

}  // namespace Data::Assets
