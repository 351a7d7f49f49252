#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace Platform {
namespace {
struct ChangeSlots {
  std::vector<std::uint8_t> flags;
  std::vector<std::uint32_t> free;
};
// Never destroyed: transforms of a scene torn down at exit still give theirs back.
ChangeSlots& Slots() {
  static ChangeSlots* slots = new ChangeSlots;
  return *slots;
}
// Slots().flags.data(), kept where every change writes without a guard.
std::uint8_t* g_flags = nullptr;
}  // namespace

Transform::~Transform() {
  if (_changeSlot != kNoSlot) Slots().free.push_back(_changeSlot);
}

std::uint32_t Transform::changeSlot(std::uint8_t watcher) {
  if (_changeSlot == kNoSlot) {
    ChangeSlots& s = Slots();
    if (s.free.empty()) {
      _changeSlot = static_cast<std::uint32_t>(s.flags.size());
      s.flags.push_back(kEveryWatcher);
      g_flags = s.flags.data();
    } else {
      _changeSlot = s.free.back();
      s.free.pop_back();
    }
    g_flags[_changeSlot] = kEveryWatcher;  // nobody has read this one yet
  }
  g_flags[_changeSlot] |= watcher;
  return _changeSlot;
}

std::uint8_t* Transform::changeFlags() { return g_flags; }

void Transform::RaiseChangeFlag() {
  if (_changeSlot != kNoSlot) g_flags[_changeSlot] = kEveryWatcher;
}

void Transform::Changed() {
  MarkDirty();
  Touch();
}

void Transform::Touch() {
  _touched = true;
  // A touched node's ancestors are touched: the walk stops at the first one.
  for (Transform* p = _parent; p && !p->_touched; p = p->_parent) p->_touched = true;
}

void Transform::ClearTouchedBelow() {
  if (!_touched) return;  // and so is everything below
  _touched = false;
  for (Transform* c : _children) c->ClearTouchedBelow();
}

void Transform::MarkDirty() {
  RaiseChangeFlag();
  if (_dirty) return;  // a dirty node's subtree is dirty already
  _dirty = true;
  ++_version;
  // A dirty child is not walked into (its subtree is dirty too); its flag is
  // still raised, as a watcher may have cleared it without reading it.
  for (Transform* c : _children) {
    if (c->_dirty)
      c->RaiseChangeFlag();
    else
      c->MarkDirty();
  }
}

void Transform::Refresh() const {
  // Translation * rotation * scale, written out: the same values as the three
  // matrix products, at a fraction of the work (this runs for every moved
  // object every frame).
  const glm::mat3 r = glm::mat3_cast(_localRotation);
  glm::mat4 local;
  local[0] = glm::vec4(r[0] * _localScale.x, 0.f);
  local[1] = glm::vec4(r[1] * _localScale.y, 0.f);
  local[2] = glm::vec4(r[2] * _localScale.z, 0.f);
  local[3] = glm::vec4(_localPosition, 1.f);
  const bool localIdentity =
      _localPosition == Vector3(0.f) && _localRotation == Identity() && _localScale == Vector3(1.f);
  const Transform* parent = _parent;
  if (parent && parent->_dirty) parent->Refresh();
  if (parent && parent->_worldIdentity) {
    _localToWorld = local;
    _worldRotation = _localRotation;
    _worldScale = _localScale;
    _worldIdentity = localIdentity;
  } else if (parent) {
    _localToWorld = parent->_localToWorld * local;
    _worldRotation = glm::normalize(parent->_worldRotation * _localRotation);
    _worldScale = parent->_worldScale * _localScale;
    _worldIdentity = false;
  } else {
    _localToWorld = local;
    _worldRotation = _localRotation;
    _worldScale = _localScale;
    _worldIdentity = localIdentity;
  }
  _dirty = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
  if (p == _localPosition) return;
  _localPosition = p;
  Changed();
}

void Transform::SetLocalRotation(const Quaternion& r) {
  const Quaternion n = glm::normalize(r);
  if (n == _localRotation) return;
  _localRotation = n;
  Changed();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& r) {
  const Quaternion n = glm::normalize(r);
  if (p == _localPosition && n == _localRotation) return;
  _localPosition = p;
  _localRotation = n;
  Changed();
}

void Transform::SetLocalScale(const Vector3& s) {
  if (s == _localScale) return;
  _localScale = s;
  Changed();
}

namespace {
// Pooled objects wait under containers at the origin, and mirrored copies are
// placed there every frame: skip inverting a parent that changes nothing.
bool PlacesAsIs(const Transform* parent) { return !parent || parent->isWorldIdentity(); }
}  // namespace

void Transform::SetPosition(const Vector3& worldPosition) {
  // With a parent at x = 10 and scale 2, world x = 14 becomes local x = 2.
  SetLocalPosition(PlacesAsIs(_parent) ? worldPosition : _parent->InverseTransformPoint(worldPosition));
}

void Transform::SetRotation(const Quaternion& worldRotation) {
  // Refresh multiplies the parent's rotation from the left, so its inverse goes on the left here
  // to cancel it.
  SetLocalRotation(PlacesAsIs(_parent) ? worldRotation : glm::inverse(_parent->rotation()) * worldRotation);
}

void Transform::SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation) {
  if (PlacesAsIs(_parent)) return SetLocalPositionAndRotation(worldPosition, worldRotation);
  SetLocalPositionAndRotation(_parent->InverseTransformPoint(worldPosition),
                              glm::inverse(_parent->rotation()) * worldRotation);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
  Vector3 d = worldPoint - position();
  // A target at the transform's own position gives no direction, so the rotation is left as it is.
  if (glm::length(d) > 1e-6f) SetRotation(LookRotation(d, up));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * Vector4(local, 1.f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(world, 1.f));
}

Vector3 Transform::TransformVector(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * Vector4(local, 0.f));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == &ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!_parent) return 0;
  auto& s = _parent->_children;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == _parent) return;
  if (newParent && newParent->IsChildOf(*this)) {  // would make a cycle
    Log::Warning("Transform:: (" + gameObject().name() + ") SetParent(" + newParent->gameObject().name() +
                 "): the new parent is this transform or lies below it; ignored");
    return;
  }
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  if (_parent) {
    auto& s = _parent->_children;
    s.erase(std::find(s.begin(), s.end(), this));
    _parent->Touch();
  }
  _parent = newParent;
  if (_parent) _parent->_children.push_back(this);
  Changed();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = _parent ? _parent->lossyScale() : Vec3::one;
    auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
    SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  gameObject().OnParentChanged();
}

}  // namespace Platform
