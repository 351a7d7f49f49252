#pragma once
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace Platform {

class Mesh;
class Material;

// Bursts of small meshes thrown out with a velocity, pulled by gravity and
// shrinking away over their lifetime; simulated in world space on the CPU.
class ParticleSystem final : public Renderer {
 public:
  DASHERS_COMPONENT(ParticleSystem, Renderer)
  struct MinMax {
    float min = 0.f, max = 0.f;
  };

  ParticleSystem();

  // Emission and shape.
  float duration = 1.f;
  bool looping = false;
  bool playOnAwake = true;
  int burstCount = 24;       // particles emitted when playing starts (and each loop)
  float rateOverTime = 0.f;  // particles per second while emitting
  int maxParticles = 256;
  float shapeRadius = 0.1f;  // emitted from a sphere of this radius
  float coneAngle = 35.f;    // degrees around the transform's up; 180 is every direction
  // Particles.
  MinMax startLifetime{0.5f, 0.9f};
  MinMax startSpeed{2.5f, 4.5f};
  MinMax startSize{0.08f, 0.16f};
  MinMax startSpin{-360.f, 360.f};  // degrees per second
  float gravityModifier = 1.f;
  float endSizeFactor = 0.f;  // size at the end of life relative to the start

  void SetStartColor(const Color& c) { _startColor = c; }
  const Color& startColor() const { return _startColor; }
  void SetMesh(std::shared_ptr<Mesh> m) { _mesh = std::move(m); }
  void SetSharedMaterial(std::shared_ptr<Material> m) { _material = std::move(m); }
  const std::shared_ptr<Material>& sharedMaterial() const { return _material; }

  void Play();
  // Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return _playing; }
  bool isEmitting() const { return _emitting; }
  bool isAlive() const { return _playing || !_particles.empty(); }
  int particleCount() const { return static_cast<int>(_particles.size()); }
  float time() const { return _time; }

  struct Particle {
    Vector3 position;
    Vector3 velocity;
    Vector3 spinAxis;
    float spin, angle, size, age, lifetime;
    Color color;
  };
  const std::vector<Particle>& particles() const { return _particles; }

  Bounds worldBounds() const override;
  void CollectDraws(RenderQueue& queue, const RenderContext& context) const override;
  void Simulate(float deltaTime) override;

 protected:
  void Awake() override;

 private:
  std::vector<Particle> _particles;
  std::shared_ptr<Mesh> _mesh;
  std::shared_ptr<Material> _material;
  Color _startColor{1.f, 0.85f, 0.3f, 1.f};
  bool _playing = false;
  bool _emitting = false;
  float _time = 0.f;
  float _emitCarry = 0.f;
};

}  // namespace Platform
