#pragma once
#include <glm/mat4x4.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

// Position, rotation and scale in a hierarchy. World values are derived
// lazily: writing a local value marks the subtree dirty. Writing the value a
// transform already has changes nothing and marks nothing; a combined
// position and rotation write marks the subtree once.
class Transform final : public Component {
 public:
  DASHERS_COMPONENT(Transform, Component)
  ~Transform() override;
  Vector3 position() const {
    if (_dirty) Refresh();
    return Vector3(_localToWorld[3]);
  }
  void SetPosition(const Vector3& worldPosition);
  Quaternion rotation() const {
    if (_dirty) Refresh();
    return _worldRotation;
  }
  void SetRotation(const Quaternion& worldRotation);
  void SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation);
  Vector3 lossyScale() const {
    if (_dirty) Refresh();
    return _worldScale;
  }

  const Vector3& localPosition() const { return _localPosition; }
  void SetLocalPosition(const Vector3& p);
  const Quaternion& localRotation() const { return _localRotation; }
  void SetLocalRotation(const Quaternion& r);
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& r);
  const Vector3& localScale() const { return _localScale; }
  void SetLocalScale(const Vector3& s);
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  Vector3 localEulerAngles() const { return EulerAngles(_localRotation); }

  Vector3 forward() const { return rotation() * Vec3::forward; }
  Vector3 right() const { return rotation() * Vec3::right; }
  Vector3 up() const { return rotation() * Vec3::up; }
  void SetForward(const Vector3& f) { SetRotation(LookRotation(f, Vec3::up)); }
  void LookAt(const Vector3& worldPoint, const Vector3& up = Vec3::up);
  void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(const Vector3& localEulerDegrees) { SetLocalRotation(_localRotation * Euler(localEulerDegrees)); }

  Transform* parent() const { return _parent; }
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const { return _children[static_cast<std::size_t>(index)]; }
  const std::vector<Transform*>& children() const { return _children; }
  void ReserveChildren(std::size_t count) { _children.reserve(count); }
  Transform& root();
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(rotation()) * world; }
  Vector3 TransformVector(const Vector3& local) const;
  const glm::mat4& localToWorldMatrix() const {
    if (_dirty) Refresh();
    return _localToWorld;
  }
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

  // Differs from every earlier answer once this transform or any ancestor
  // has changed since then (a move, turn, scale or new parent), for any
  // number of watchers; the same while nothing changed.
  std::uint32_t version() const {
    // Clean after a look, and so are its ancestors: the next change to any of
    // them walks down to here and moves this count.
    if (_dirty) Refresh();
    return _version;
  }
  // Change bits in one flat array, for watchers that sweep many transforms
  // in one loop instead of asking each one. Each watcher owns one bit of the
  // byte changeFlags()[changeSlot()]; every bit is set wherever the version
  // moves, and stays set until its watcher clears it. The slot is made on the
  // first call (every bit set) and goes with the transform; each call sets
  // the caller's bit (a new watcher reads the transform anew). A watcher that
  // clears its bit reads this transform's world values before the next change
  // (as version() does), so that change walks down to here and sets it again.
  static constexpr std::uint8_t kCullWatcher = 1, kPhysicsWatcher = 2, kZoneWatcher = 4;
  static constexpr std::uint8_t kEveryWatcher = 0xFF;
  std::uint32_t changeSlot(std::uint8_t watcher = kEveryWatcher);
  static std::uint8_t* changeFlags();
  static constexpr std::uint32_t kNoSlot = ~0u;
  // Whether this transform or anything below it changed since the layout
  // last looked: a move, a new parent or child, an object (de)activated, a
  // component added, enabled or removed, a widget's layout value. Touch marks
  // it (and the ancestors); the UI lays out only canvases whose root is marked.
  bool touched() const { return _touched; }
  void Touch();
  // Whether local and world space coincide here (this and every ancestor at
  // the origin, unrotated, unscaled).
  bool isWorldIdentity() const {
    if (_dirty) Refresh();
    return _worldIdentity;
  }

 private:
  friend class GameObject;
  friend class Canvas;  // clears the marks of what it laid out
  Transform() = default;
  void Changed();  // MarkDirty and Touch
  // Sets the change bits alone (a change the watchers read beside the
  // transform: the object's layer).
  void RaiseChangeFlag();
  void MarkDirty();
  void ClearTouchedBelow();
  // Works out the world values of a dirty transform (and its dirty ancestors).
  void Refresh() const;

  // What a change walks through, side by side.
  std::vector<Transform*> _children;
  Transform* _parent = nullptr;
  // Moves when this transform goes from clean to dirty: nobody has read the
  // count of a dirty transform, so later changes before a look need no new one.
  std::uint32_t _version = 0;
  std::uint32_t _changeSlot = kNoSlot;
  mutable bool _dirty = true;
  bool _touched = true;
  mutable bool _worldIdentity = true;
  Vector3 _localPosition{0.f};
  Quaternion _localRotation = Identity();
  Vector3 _localScale{1.f};

  mutable glm::mat4 _localToWorld{1.f};
  mutable Quaternion _worldRotation = Identity();
  mutable Vector3 _worldScale{1.f};
};

// Inline: the layout and lookups walk the hierarchy through these many times
// a frame. Here, where both classes are complete in any include order.
inline GameObject* GameObject::ParentObject() const {
  Transform* p = _transform->parent();
  return p ? &p->gameObject() : nullptr;
}
inline std::size_t GameObject::ChildCount() const { return _transform->children().size(); }
inline GameObject& GameObject::ChildObject(std::size_t index) const {
  return _transform->children()[index]->gameObject();
}

}  // namespace Platform
