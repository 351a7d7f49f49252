/*
 * Keeps shader values in a flat list with one entry per id: the setters look an id up and
 * overwrite or append, and the getters read the same four-component storage whichever kind was
 * set.
 */
#include "platform/render/MaterialPropertyBlock.h"

namespace Platform {

// The pointer is good only until the next append, which may move the entries.
MaterialPropertyBlock::Entry* MaterialPropertyBlock::FindEntry(int id) {
  for (auto& e : _entries)
    if (e.id == id) return &e;
  return nullptr;
}

const MaterialPropertyBlock::Entry* MaterialPropertyBlock::FindEntry(int id) const {
  for (auto& e : _entries)
    if (e.id == id) return &e;
  return nullptr;
}

void MaterialPropertyBlock::SetFloat(int id, float value) {
  if (Entry* e = FindEntry(id)) {
    e->isVector = false;
    e->value = Vector4(value, 0.f, 0.f, 0.f);
    return;
  }
  _entries.push_back({id, false, Vector4(value, 0.f, 0.f, 0.f)});
}

void MaterialPropertyBlock::SetVector(int id, const Vector4& value) {
  if (Entry* e = FindEntry(id)) {
    e->isVector = true;
    e->value = value;
    return;
  }
  _entries.push_back({id, true, value});
}

bool MaterialPropertyBlock::TryGetFloat(int id, float& out) const {
  const Entry* e = FindEntry(id);
  if (!e) return false;
  // The kind is not checked: a vector (2, 3, 4, 1) reads back as the float 2, and a float 2 reads
  // as the vector (2, 0, 0, 0).
  out = e->value.x;
  return true;
}

bool MaterialPropertyBlock::TryGetVector(int id, Vector4& out) const {
  const Entry* e = FindEntry(id);
  if (!e) return false;
  out = e->value;
  return true;
}

float MaterialPropertyBlock::GetFloat(int id, float fallback) const {
  float v;
  return TryGetFloat(id, v) ? v : fallback;
}

Vector4 MaterialPropertyBlock::GetVector(int id, const Vector4& fallback) const {
  Vector4 v;
  return TryGetVector(id, v) ? v : fallback;
}

bool MaterialPropertyBlock::HasProperty(int id) const { return FindEntry(id) != nullptr; }

}  // namespace Platform
