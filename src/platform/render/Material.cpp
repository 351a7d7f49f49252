/*
 * Stores a material's shader kind and named values, and derives its draw order. Values live in a
 * property block under numeric ids, and the calls that take names translate them first. The render
 * queue follows the shader and transparency until a caller sets it explicitly.
 */
#include "platform/render/Material.h"

#include <atomic>

#include "platform/render/ShaderProperty.h"

namespace Platform {
namespace {
// The atomic counter gives distinct ids even when materials are created on several threads.
std::atomic<int> g_nextMaterialId{1};
int ColorId() {
  // The name is looked up once, on first use.
  static const int id = ShaderProperty::PropertyToID("_Color");
  return id;
}
}  // namespace

Material::Material(ShaderKind shader, const Color& c) : _shader(shader), _id(g_nextMaterialId.fetch_add(1)) {
  _values.SetVector(ColorId(), c);
  _transparent = shader == ShaderKind::Trail || shader == ShaderKind::Shadow;
  // This must follow the transparency flag, which ShaderQueue reads: a trail gets 3000 this way.
  _renderQueue = ShaderQueue();
}

void Material::SetTransparent(bool t) {
  _transparent = t;
  // A lit material made transparent moves from 2000 to 3000, but one explicitly set to 2100 stays
  // there. Sky, ground and shadow keep their queue either way.
  if (!_queueSet) _renderQueue = ShaderQueue();
}

int Material::ShaderQueue() const {
  switch (_shader) {
    case ShaderKind::Sky: return 1000;
    // The ground covers the picture: drawn after the other opaque things, its
    // hidden pixels fail the depth test before shading.
    case ShaderKind::Ground: return 2400;
    case ShaderKind::Shadow: return 2500;
    default: return _transparent ? 3000 : 2000;
  }
}

std::shared_ptr<Material> Material::Create(ShaderKind shader, const Color& color) {
  return std::make_shared<Material>(shader, color);
}

std::shared_ptr<Material> Material::CreateSky(const Color& top, const Color& horizon, const Color& bottom) {
  // The horizon also becomes the base colour. Changing the base colour later leaves the gradient's
  // own three values as they are.
  auto m = Create(ShaderKind::Sky, horizon);
  m->SetColor("_TopColor", top);
  m->SetColor("_HorizonColor", horizon);
  m->SetColor("_BottomColor", bottom);
  m->SetName("Sky");
  return m;
}

std::shared_ptr<Material> Material::CreateGround(const Color& base, const Color& pattern, float patternScale) {
  auto m = Create(ShaderKind::Ground, base);
  m->SetColor("_PatternColor", pattern);
  m->SetFloat("_PatternScale", patternScale);
  m->SetName("Ground");
  return m;
}

Color Material::color() const { return _values.GetVector(ColorId(), Colors::white); }
void Material::SetColor(const Color& c) { _values.SetVector(ColorId(), c); }
// The name is resolved on each call; frequent callers can keep the id and use the overload that
// takes it.
void Material::SetColor(std::string_view p, const Color& c) { _values.SetVector(ShaderProperty::PropertyToID(p), c); }
Color Material::GetColor(std::string_view p, const Color& fallback) const {
  return _values.GetVector(ShaderProperty::PropertyToID(p), fallback);
}
void Material::SetFloat(std::string_view p, float v) { _values.SetFloat(ShaderProperty::PropertyToID(p), v); }
float Material::GetFloat(std::string_view p, float fallback) const {
  return _values.GetFloat(ShaderProperty::PropertyToID(p), fallback);
}
bool Material::HasProperty(std::string_view p) const { return _values.HasProperty(ShaderProperty::PropertyToID(p)); }

}  // namespace Platform
