#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

// Per-renderer overrides of material values, by shader property id. Plain
// data with no GPU state; the render backend reads it when drawing.
class MaterialPropertyBlock {
 public:
  void SetFloat(int id, float value);
  void SetVector(int id, const Vector4& value);
  void SetColor(int id, const Color& value) { SetVector(id, value); }
  // Textures are referred to by index into the backend's texture table.
  void SetTexture(int id, int textureIndex) { SetFloat(id, static_cast<float>(textureIndex)); }

  bool TryGetFloat(int id, float& out) const;
  bool TryGetVector(int id, Vector4& out) const;
  float GetFloat(int id, float fallback = 0.f) const;
  Vector4 GetVector(int id, const Vector4& fallback = Vector4(0.f)) const;
  bool HasProperty(int id) const;
  bool isEmpty() const { return _entries.empty(); }
  void Clear() { _entries.clear(); }
  void Reserve(std::size_t properties) { _entries.reserve(properties); }
  std::size_t Count() const { return _entries.size(); }

 private:
  struct Entry {
    int id;
    bool isVector;
    Vector4 value;
  };
  Entry* FindEntry(int id);
  const Entry* FindEntry(int id) const;
  std::vector<Entry> _entries;  // few per block; linear search beats hashing
};

}  // namespace Platform
