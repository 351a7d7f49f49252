/*
 * Emits small meshes, moves them on the CPU and adds one draw per live particle to the queue.
 * Play, the rate step and the loop step in Simulate all create particles through Emit, which stops
 * at maxParticles. Simulate ages and removes them, while worldBounds and CollectDraws just read
 * the same vector. Positions are stored in world space and Emit reads the transform once per call,
 * so live particles do not follow the object when it moves.
 */
#include "platform/render/ParticleSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQueue.h"

namespace Platform {
namespace {
constexpr float kGravity = 9.81f;
float Roll(const ParticleSystem::MinMax& r) { return r.min == r.max ? r.min : Random::Range(r.min, r.max); }
}  // namespace

ParticleSystem::ParticleSystem() { RequestSimulation(); }

void ParticleSystem::Awake() {
  // A negative cap would turn into a huge unsigned size, hence the zero floor.
  _particles.reserve(static_cast<std::size_t>(maxParticles > 0 ? maxParticles : 0));
  if (!_mesh) _mesh = Mesh::Primitive(PrimitiveType::Box);
  if (!_material) {
    // One material shared by the systems that were given none, so a change made to it shows in all
    // of them.
    static const std::shared_ptr<Material> shared = Material::Create(ShaderKind::Lit);
    _material = shared;
  }
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  // A one-shot that has finished emitting but still has live particles passes this test and can
  // start again.
  if (_playing && _emitting) return;
  _playing = true;
  _emitting = true;
  _time = 0.f;
  _emitCarry = 0.f;
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  _playing = false;
  _emitting = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::Emit(int count) {
  const Transform& t = transform();
  const Vector3 origin = t.position();
  const Quaternion rot = t.rotation();
  const float cosMax = Mathf::Cos(Mathf::Clamp(coneAngle, 0.f, 180.f) * Mathf::Deg2Rad);
  // The cap counts live particles: with 250 alive, a cap of 256 and a count of 24, six are added.
  for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
    // A direction inside the cone around up: uniform in solid angle.
    const float z = Mathf::LerpUnclamped(1.f, cosMax, Random::value());
    const float phi = Random::Range(0.f, 2.f * Mathf::PI);
    // Rounding can push 1 - z * z just below zero, which would make the root NaN.
    const float s = std::sqrt(std::fmax(0.f, 1.f - z * z));
    const Vector3 dir = rot * Vector3(s * Mathf::Cos(phi), z, s * Mathf::Sin(phi));
    Particle p;
    p.position = origin + Random::insideUnitSphere() * shapeRadius;
    p.velocity = dir * Roll(startSpeed);
    p.spinAxis = SafeNormalize(Random::insideUnitSphere() + Vector3(0.f, 0.f, 1e-3f));
    p.spin = Roll(startSpin);
    p.angle = Random::Range(0.f, 360.f);
    p.size = Roll(startSize);
    p.age = 0.f;
    // The floor keeps age / lifetime in CollectDraws from dividing by zero.
    p.lifetime = std::fmax(Roll(startLifetime), 1e-3f);
    p.color = _startColor;
    _particles.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.f) return;
  // Age and move; the dead leave by swapping with the last.
  const Vector3 g(0.f, -kGravity * gravityModifier, 0.f);
  for (std::size_t i = 0; i < _particles.size();) {
    Particle& p = _particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The index stays put, because the particle moved into this place has not been stepped yet.
      p = _particles.back();
      _particles.pop_back();
      continue;
    }
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    p.angle += p.spin * dt;
    ++i;
  }
  // After Stop the live particles still move and die above; just the emission clock halts.
  if (!_playing) return;
  _time += dt;
  if (_emitting && rateOverTime > 0.f) {
    _emitCarry += rateOverTime * dt;
    // The fraction is carried over: at 50 per second and steps of 0.05 s, 2.5 emits 2, then 0.5 +
    // 2.5 emits 3.
    const int n = static_cast<int>(_emitCarry);
    _emitCarry -= static_cast<float>(n);
    Emit(n);
  }
  if (_time >= duration) {
    if (looping) {
      // Subtracting keeps the overshoot, so 1.03 of a 1 second loop goes on from 0.03.
      _time -= duration;
      if (_emitting) Emit(burstCount);
    } else {
      _emitting = false;
      // Tested again on later steps, so playing ends once the last particle has died.
      if (_particles.empty()) _playing = false;
    }
  }
}

Bounds ParticleSystem::worldBounds() const {
  if (_particles.empty()) return Bounds(transform().position(), Vec3::zero);
  Vector3 lo = _particles[0].position, hi = lo;
  float size = 0.f;
  for (const Particle& p : _particles) {
    lo = glm::min(lo, p.position);
    hi = glm::max(hi, p.position);
    size = std::fmax(size, p.size);
  }
  Bounds b;
  b.SetMinMax(lo - Vector3(size), hi + Vector3(size));
  return b;
}

void ParticleSystem::CollectDraws(RenderQueue& queue, const RenderContext&) const {
  if (!_mesh || !_material) return;
  const Vector4 params = HasPropertyBlock() ? ShaderClipParams(propertyBlock()) : Vector4(0.f);
  for (const Particle& p : _particles) {
    const float life = p.age / p.lifetime;
    // Squaring makes the shrinking start slowly: at half life with an end factor of 0 the size is
    // still 0.75 of the start.
    const float size = p.size * Mathf::LerpUnclamped(1.f, endSizeFactor, life * life);
    glm::mat4 m = glm::translate(glm::mat4(1.f), p.position);
    m = glm::rotate(m, p.angle * Mathf::Deg2Rad, p.spinAxis);
    m = glm::scale(m, Vector3(size));
    queue.Add(*_mesh, *_material, m, p.color, params);
  }
}

}  // namespace Platform
