#pragma once
#include <memory>

#include "platform/core/Math.h"

namespace Platform {

class Material;

// Scene-wide look: the sun, ambient light, fog and the sky. One set per
// engine; themes change it.
class RenderSettings {
 public:
  // Direction the sunlight travels (pointing down into the scene).
  static const Vector3& lightDirection() { return S().lightDirection; }
  static void SetLightDirection(const Vector3& d) { S().lightDirection = SafeNormalize(d); }
  static const Color& lightColor() { return S().lightColor; }
  static void SetLightColor(const Color& c) { S().lightColor = c; }
  // Hemispheric ambient: what faces up gets the sky colour, what faces down the ground's.
  static const Color& ambientSkyColor() { return S().ambientSky; }
  static void SetAmbientSkyColor(const Color& c) { S().ambientSky = c; }
  static const Color& ambientGroundColor() { return S().ambientGround; }
  static void SetAmbientGroundColor(const Color& c) { S().ambientGround = c; }

  static bool fog() { return S().fog; }
  static void SetFog(bool on) { S().fog = on; }
  static const Color& fogColor() { return S().fogColor; }
  static void SetFogColor(const Color& c) { S().fogColor = c; }
  static float fogStartDistance() { return S().fogStart; }
  static float fogEndDistance() { return S().fogEnd; }
  static void SetFogDistances(float start, float end) {
    S().fogStart = start;
    S().fogEnd = end > start ? end : start + 0.01f;
  }

  // The sky material (a Sky shader material); none means the camera's
  // background colour.
  static const std::shared_ptr<Material>& skybox() { return S().skybox; }
  static void SetSkybox(std::shared_ptr<Material> m) { S().skybox = std::move(m); }

  // Height of the ground plane blob shadows lie on.
  static float shadowPlaneHeight() { return S().shadowPlane; }
  static void SetShadowPlaneHeight(float y) { S().shadowPlane = y; }
  static const Color& shadowColor() { return S().shadowColor; }
  static void SetShadowColor(const Color& c) { S().shadowColor = c; }

  static void Reset();

 private:
  struct State {
    Vector3 lightDirection = SafeNormalize(Vector3(0.5f, -0.72f, 0.48f));  // from the upper left, behind the viewer
    Color lightColor{1.f, 0.96f, 0.88f, 1.f};
    Color ambientSky{0.62f, 0.70f, 0.82f, 1.f};
    Color ambientGround{0.42f, 0.38f, 0.40f, 1.f};
    bool fog = true;
    Color fogColor{0.86f, 0.90f, 0.96f, 1.f};
    float fogStart = 25.f;
    float fogEnd = 90.f;
    std::shared_ptr<Material> skybox;
    float shadowPlane = 0.f;
    Color shadowColor{0.10f, 0.12f, 0.22f, 0.55f};
  };
  static State& S();
};

}  // namespace Platform
