#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace Platform {

// The shading programs the backends provide.
enum class ShaderKind {
  Lit,     // one directional light, soft hemispheric ambient, fog
  Unlit,   // flat colour with fog
  Ground,  // lit, with a subtle tile pattern ("_PatternColor", "_PatternScale")
  Sky,     // vertical gradient ("_TopColor", "_HorizonColor", "_BottomColor")
  Trail,   // vertex colour with alpha, unlit, double sided
  Shadow,  // soft blob on the ground
};

// Shader and values. Materials are shared between renderers (hold them by
// shared pointer); per-renderer differences go in property blocks.
class Material {
 public:
  explicit Material(ShaderKind shader, const Color& color = Colors::white);
  Material(const Material&) = delete;
  Material& operator=(const Material&) = delete;

  static std::shared_ptr<Material> Create(ShaderKind shader, const Color& color = Colors::white);
  static std::shared_ptr<Material> CreateSky(const Color& top = {0.36f, 0.58f, 0.90f, 1.f},
                                             const Color& horizon = {0.86f, 0.90f, 0.96f, 1.f},
                                             const Color& bottom = {0.74f, 0.78f, 0.86f, 1.f});
  static std::shared_ptr<Material> CreateGround(const Color& base = {0.56f, 0.74f, 0.52f, 1.f},
                                                const Color& pattern = {0.50f, 0.68f, 0.47f, 1.f},
                                                float patternScale = 2.f);

  ShaderKind shader() const { return _shader; }
  int id() const { return _id; }
  const std::string& name() const { return _name; }
  void SetName(std::string n) { _name = std::move(n); }

  // "_Color", the base colour.
  Color color() const;
  void SetColor(const Color& c);

  void SetColor(std::string_view property, const Color& c);
  void SetColor(int propertyId, const Color& c) { _values.SetVector(propertyId, c); }
  Color GetColor(std::string_view property, const Color& fallback = Colors::white) const;
  Color GetColor(int propertyId, const Color& fallback = Colors::white) const {
    return _values.GetVector(propertyId, fallback);
  }
  void SetFloat(std::string_view property, float v);
  void SetFloat(int propertyId, float v) { _values.SetFloat(propertyId, v); }
  float GetFloat(std::string_view property, float fallback = 0.f) const;
  float GetFloat(int propertyId, float fallback = 0.f) const { return _values.GetFloat(propertyId, fallback); }
  bool HasProperty(std::string_view property) const;

  // Drawn after opaque geometry, blended, without writing depth.
  bool transparent() const { return _transparent; }
  void SetTransparent(bool t);
  // Lower draws first. Until set, it follows the shader and the blending: sky
  // 1000, opaque 2000, ground 2400, shadows 2500, blended 3000.
  int renderQueue() const { return _renderQueue; }
  void SetRenderQueue(int q) {
    _renderQueue = q;
    _queueSet = true;
  }

 private:
  ShaderKind _shader;
  int _id;
  std::string _name;
  MaterialPropertyBlock _values;
  int ShaderQueue() const;

  bool _transparent = false;
  bool _queueSet = false;
  int _renderQueue = 2000;
};

}  // namespace Platform
