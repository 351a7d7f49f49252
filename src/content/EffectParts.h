#pragma once
#include "platform/core/Math.h"

namespace Platform {
class GameObject;
class Renderer;
}  // namespace Platform
namespace Presentation {
class IParticleEmitter;
}

namespace Content {

// How a burst should look; the emitter is configured from this.
struct BurstLook {
  int count = 16;
  float lifeMin = 0.5f, lifeMax = 0.9f;
  float speedMin = 2.5f, speedMax = 4.5f;
  float sizeMin = 0.08f, sizeMax = 0.16f;
  float coneAngle = 35.f;  // degrees around up; 180 throws every way
  float gravity = 1.f;
  float shapeRadius = 0.1f;
  bool cubes = true;  // cubes (tiles, confetti) or spheres (puffs)
  Platform::Color color{1.f, 1.f, 1.f, 1.f};
};

// The effect templates' only contact with the renderer's types: the emitter
// and the blot's renderer are made here.
class EffectParts {
 public:
  // Adds a particle emitter configured for the look to the object.
  static Presentation::IParticleEmitter* AddBurstEmitter(Platform::GameObject& object, const BurstLook& look);
  // A flat disc of the given diameter lying on the ground.
  static Platform::Renderer* AddBlotRenderer(Platform::GameObject& object, float size);
};

}  // namespace Content
