#pragma once
// Internal to the asset loaders (.cpp files only): brings in the JSON library.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace Data::Assets {

// Checked reads of one JSON asset file. Every problem becomes one log line
// naming the owner, the file and the place ("Owner:: file: place: problem,
// consequence") so that a damaged asset is found quickly and never crashes.
class AssetReader {
 public:
  using Json = nlohmann::json;

  AssetReader(std::string owner, std::string file) : _owner(std::move(owner)), _file(std::move(file)) {}

  const std::string& file() const { return _file; }
  int Problems() const { return _problems; }

  // Reads and parses a whole file; false (logged as an error) when it cannot.
  bool ReadFile(const std::string& path, Json& out);
  bool ParseText(std::string_view text, Json& out);

  // Logs a warning about the place and what follows from it.
  void Problem(const std::string& place, const std::string& what, const char* consequence);
  void Error(const std::string& what);

  // Typed member reads. Each returns false and logs when the member is
  // missing (unless optional) or has the wrong type or a bad value; `out`
  // is left untouched then.
  const Json* Member(const Json& object, const char* key, const std::string& place, const char* consequence,
                     bool optional = false);
  bool String(const Json& object, const char* key, const std::string& place, std::string& out, const char* consequence,
              bool optional = false);
  bool Float(const Json& object, const char* key, const std::string& place, float& out, float min, float max,
             const char* consequence, bool optional = false);
  bool Int(const Json& object, const char* key, const std::string& place, int& out, int min, int max,
           const char* consequence, bool optional = false);
  bool Vec3(const Json& object, const char* key, const std::string& place, Platform::Vector3& out, float limit,
            const char* consequence, bool optional = false);
  // Three Euler degrees (z, x, then y, as the engine applies them) or a
  // quaternion [x, y, z, w] of non-zero length.
  bool Rotation(const Json& object, const char* key, const std::string& place, Platform::Quaternion& out,
                const char* consequence, bool optional = false);
  // Four numbers from 0 to 1 (three are read with alpha 1).
  bool ColorValue(const Json& object, const char* key, const std::string& place, Platform::Color& out,
                  const char* consequence, bool optional = false);

  // A curve's keys: a non-empty list of [x, y] number pairs in rising x,
  // each number within +-limit. `what` names the pair for the log line.
  bool Keys(const Json& object, const char* key, const std::string& place, std::vector<std::pair<float, float>>& out,
            float limit, const char* what, const char* consequence, bool optional = false);

  static std::string Join(const std::string& place, const char* key);
  static std::string Index(const std::string& place, std::size_t i);

 private:
  bool Numbers(const Json& value, const std::string& place, float* out, std::size_t minCount, std::size_t maxCount,
               float limit, std::size_t& count, const char* consequence);
  std::string _owner;
  std::string _file;
  int _problems = 0;
};

}  // namespace Data::Assets
