#pragma once
#include <glm/mat4x4.hpp>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ray.h"

namespace Platform {

// A perspective camera looking along its transform's forward (+z). Screen
// points are pixels with the origin at the bottom left, as Screen reports
// them; their z is the distance in front of the camera along its forward.
class Camera final : public Component {
 public:
  DASHERS_COMPONENT(Camera, Component)
  ~Camera() override;

  // Vertical field of view in degrees.
  float fieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees) { _fieldOfView = Mathf::Clamp(degrees, 1.f, 179.f); }
  float nearClipPlane() const { return _near; }
  float farClipPlane() const { return _far; }
  void SetClipPlanes(float nearPlane, float farPlane);
  // Layers the camera sees (bit per layer).
  std::uint32_t cullingMask() const { return _cullingMask; }
  void SetCullingMask(std::uint32_t mask) { _cullingMask = mask; }
  const Color& backgroundColor() const { return _background; }
  void SetBackgroundColor(const Color& c) { _background = c; }

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // Made again only when what they are made of changed (bit for bit), so
  // the many points a frame projects share one inverse and one perspective.
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix() const;
  glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // Through the screen point, starting on the near plane. z is ignored.
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ScreenPointToRay(const Vector2& screen) const { return ScreenPointToRay(Vector3(screen, 0.f)); }
  // The world point at screen (x, y) and distance z in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;

  // The six clip planes (normals pointing inwards), and the box test.
  struct Frustum {
    Vector4 planes[6];
    bool Intersects(const Bounds& b) const;
  };
  Frustum CalculateFrustum() const;

  // The camera tagged "MainCamera", else the first enabled one; null if none.
  static Camera* main();
  static const std::vector<Camera*>& allCameras();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float _fieldOfView = 60.f;
  float _near = 0.3f;
  float _far = 1000.f;
  std::uint32_t _cullingMask = 0xffffffffu;
  Color _background{0.19f, 0.30f, 0.47f, 1.f};
  bool _listed = false;
  struct ViewKey {
    Quaternion rotation;
    Vector3 position;
  };
  struct ProjectionKey {
    float fieldOfView, aspect, nearPlane, farPlane;
  };
  mutable ViewKey _viewKey{};
  mutable ProjectionKey _projectionKey{};
  mutable glm::mat4 _view{1.f}, _projection{1.f};
  mutable bool _hasView = false, _hasProjection = false;
};

}  // namespace Platform
