/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * Enabling a camera adds it to the list that main() and allCameras() read; disabling or destroying
 * it takes it out. Projection goes world to view to clip to viewport to pixels, through two
 * matrices cached per camera and rebuilt when their inputs change. The way back from the screen
 * uses the field of view and the transform directly, and the frustum planes come from the product
 * of both matrices.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/host/Engine.h"

namespace Platform {
namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> list;
  return list;
}
const bool g_camerasRegistered = Engine::RegisterReset([] { Cameras().clear(); });

// Bit for bit (the keys are floats without padding), so a key that only
// compares equal (a zero of the other sign) never stands for another.
template <typename Key>
bool SameKeyBits(const Key& a, const Key& b) {
  return std::memcmp(&a, &b, sizeof(Key)) == 0;
}

// Keeps the order of the remaining cameras, which main() relies on when it falls back to the first
// one.
void Unlist(Camera* c) {
  auto& list = Cameras();
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
}
}  // namespace

Camera::~Camera() {
  if (_listed) Unlist(this);
}

void Camera::OnEnable() {
  if (!_listed) Cameras().push_back(this);
  _listed = true;
}

void Camera::OnDisable() {
  if (_listed) Unlist(this);
  _listed = false;
}

const std::vector<Camera*>& Camera::allCameras() { return Cameras(); }

Camera* Camera::main() {
  for (Camera* c : Cameras())
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return Cameras().empty() ? nullptr : Cameras().front();
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
  // Near is settled first because far is measured from it: (0, 0) gives 0.001 and 0.002, so the
  // depth range is not empty.
  _near = std::fmax(nearPlane, 1e-3f);
  _far = std::fmax(farPlane, _near + 1e-3f);
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const {
  int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  // Position and rotation only: a scaled camera object does not zoom.
  const Transform& t = transform();
  const ViewKey key{t.rotation(), t.position()};
  // Without the flag, a first key equal to the initial one would return the identity matrix.
  if (_hasView && SameKeyBits(key, _viewKey)) return _view;
  glm::mat4 m = glm::mat4_cast(key.rotation);
  m[3] = Vector4(key.position, 1.f);
  _view = glm::inverse(m);
  _viewKey = key;
  _hasView = true;
  return _view;
}

glm::mat4 Camera::projectionMatrix() const {
  const ProjectionKey key{_fieldOfView, aspect(), _near, _far};
  if (_hasProjection && SameKeyBits(key, _projectionKey)) return _projection;
  // Left-handed: +z in front of the camera maps into the depth range.
  _projection = glm::perspectiveLH_NO(key.fieldOfView * Mathf::Deg2Rad, key.aspect, key.nearPlane, key.farPlane);
  _projectionKey = key;
  _hasProjection = true;
  return _projection;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector4 view = worldToCameraMatrix() * Vector4(world, 1.f);
  const Vector4 clip = projectionMatrix() * view;
  // Keeps the division finite for a point level with the camera. Points behind it have negative w
  // and come out mirrored, so callers must check that z is positive.
  const float w = std::fabs(clip.w) > 1e-7f ? clip.w : 1e-7f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  Vector3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  // In camera space a point at depth z projects to x/z * cot etc.; invert that.
  const float tanHalf = std::tan(_fieldOfView * Mathf::Deg2Rad * 0.5f);
  const float nx = screen.x / static_cast<float>(std::max(pixelWidth(), 1)) * 2.f - 1.f;
  const float ny = screen.y / static_cast<float>(std::max(pixelHeight(), 1)) * 2.f - 1.f;
  // With a 90 degree view on a 200 by 100 screen, pixel (200, 50) at z 10 has nx 1, ny 0 and
  // aspect 2, giving local (20, 0, 10).
  const Vector3 local(nx * tanHalf * aspect() * screen.z, ny * tanHalf * screen.z, screen.z);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  const Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, _near});
  const Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, _near + 1.f});
  return Ray(nearPoint, farPoint - nearPoint);
}

Camera::Frustum Camera::CalculateFrustum() const {
  // Planes from the rows of the view-projection matrix (GL depth range).
  const glm::mat4 m = glm::transpose(viewProjectionMatrix());
  Frustum f;
  // After the transpose m[i] is row i, so this plane is x >= -w, the left side; right, bottom,
  // top, near and far follow.
  f.planes[0] = m[3] + m[0];
  f.planes[1] = m[3] - m[0];
  f.planes[2] = m[3] + m[1];
  f.planes[3] = m[3] - m[1];
  f.planes[4] = m[3] + m[2];
  f.planes[5] = m[3] - m[2];
  for (auto& p : f.planes) {
    float len = glm::length(Vector3(p));
    if (len > 0.f) p /= len;
  }
  return f;
}

bool Camera::Frustum::Intersects(const Bounds& b) const {
  for (const Vector4& p : planes) {
    const Vector3 n(p);
    // The box's reach along the normal: extents (1, 2, 3) against normal (0, 1, 0) reach 2, so a
    // centre 2.5 behind the plane is rejected. A box outside near a corner can still pass.
    const float r = std::fabs(n.x) * b.extents.x + std::fabs(n.y) * b.extents.y + std::fabs(n.z) * b.extents.z;
    if (glm::dot(n, b.center) + p.w < -r) return false;
  }
  return true;
}

}  // namespace Platform
