#pragma once
#include "platform/core/Math.h"

namespace Presentation {

// The emitter operations the effects use. This is the one place the effects
// touch the particle system; the renderer's emitter is adapted to it.
class IParticleEmitter {
 public:
  virtual ~IParticleEmitter() = default;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Clear() = 0;
  virtual void SetStartColor(const Platform::Color& color) = 0;
};

}  // namespace Presentation
