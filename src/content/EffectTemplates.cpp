/*
 * Turns the numbers of EffectSettings into recipes in the TemplateLibrary: three particle bursts
 * that share BuildBurst, and a blot with its own renderer. Registration only fills looks and
 * copies them into lambdas; components are made later, when a recipe runs on a root object. Since
 * each lambda captures by value, the settings may be destroyed as soon as registration returns.
 */
#include "content/EffectTemplates.h"

#include "content/EffectParts.h"
#include "content/EffectSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/TemplateLibrary.h"
#include "presentation/BlotEffect.h"
#include "presentation/ParticleEffect.h"

namespace Content {
namespace {

// A look whose emitter comes back null is skipped, so the effect plays with the emitters it did
// get. The looks are read only during this call, which is why callers can pass a local array.
void BuildBurst(Platform::GameObject& root, float lifeTime, const BurstLook* looks, int lookCount) {
  auto& effect = root.AddComponent<Presentation::ParticleEffect>();
  effect.SetLifeTime(lifeTime);
  for (int i = 0; i < lookCount; ++i)
    if (Presentation::IParticleEmitter* emitter = EffectParts::AddBurstEmitter(root, looks[i]))
      effect.AddParticleSystem(emitter);
}

}  // namespace

void RegisterEffectTemplates() { RegisterEffectTemplates(EffectSettings::Load(EffectSettings::DefaultPath())); }

void RegisterEffectTemplates(const EffectSettings& s) {
  // Tiles fly up and out of the eaten tower and tumble down; the dasher's
  // colour is set on the effect when it is taken.
  BurstLook tiles;
  tiles.count = s.tileBurst.count;
  // With the default life of 1.2 seconds the tiles live between 0.72 and 1.2 seconds. The upper
  // end equals the life given to the effect, so raising it alone would let tiles outlast their
  // effect.
  tiles.lifeMin = s.tileBurst.lifeTime * 0.6f;
  tiles.lifeMax = s.tileBurst.lifeTime;
  tiles.speedMin = 3.f;
  tiles.speedMax = 6.f;
  tiles.sizeMin = 0.18f;
  tiles.sizeMax = 0.28f;
  tiles.coneAngle = 55.f;
  tiles.gravity = 1.6f;
  tiles.shapeRadius = 0.35f;
  Platform::TemplateLibrary::Register(
      EffectNames::TileBurst,
      [tiles, life = s.tileBurst.lifeTime](Platform::GameObject& root) { BuildBurst(root, life, &tiles, 1); });

  // Confetti in four bright colours, shot high and drifting down slowly.
  const Platform::Color confettiColors[4] = {
      {1.f, 0.25f, 0.35f, 1.f}, {1.f, 0.8f, 0.15f, 1.f}, {0.2f, 0.75f, 1.f, 1.f}, {0.45f, 0.95f, 0.35f, 1.f}};
  BurstLook confetti[4];
  for (int i = 0; i < 4; ++i) {
    BurstLook& c = confetti[i];
    // Splits the total over four colours and gives the remainder to the first ones: 90 becomes 23,
    // 23, 22 and 22, which adds up to 90 again.
    c.count = (s.victoryConfetti.count + 3 - i) / 4;
    c.lifeMin = s.victoryConfetti.lifeTime * 0.7f;
    c.lifeMax = s.victoryConfetti.lifeTime;
    c.speedMin = 6.f;
    c.speedMax = 11.f;
    c.sizeMin = 0.1f;
    c.sizeMax = 0.18f;
    c.coneAngle = 30.f;
    c.gravity = 0.35f;
    c.shapeRadius = 0.5f;
    c.color = confettiColors[i];
  }
  Platform::TemplateLibrary::Register(
      EffectNames::VictoryConfetti,
      [confetti0 = confetti[0], confetti1 = confetti[1], confetti2 = confetti[2], confetti3 = confetti[3],
       life = s.victoryConfetti.lifeTime](Platform::GameObject& root) {
        // BuildBurst needs the looks side by side in memory, so the four captured copies are
        // gathered into an array again.
        const BurstLook looks[4] = {confetti0, confetti1, confetti2, confetti3};
        BuildBurst(root, life, looks, 4);
      });

  // A quick grey-white puff in every direction.
  BurstLook puff;
  puff.count = s.bulletHitPuff.count;
  puff.lifeMin = s.bulletHitPuff.lifeTime * 0.5f;
  puff.lifeMax = s.bulletHitPuff.lifeTime;
  puff.speedMin = 1.f;
  puff.speedMax = 2.5f;
  puff.sizeMin = 0.12f;
  puff.sizeMax = 0.22f;
  puff.coneAngle = 180.f;
  puff.gravity = 0.f;
  puff.cubes = false;
  puff.color = {0.92f, 0.92f, 0.95f, 0.9f};
  Platform::TemplateLibrary::Register(
      EffectNames::BulletHitPuff,
      [puff, life = s.bulletHitPuff.lifeTime](Platform::GameObject& root) { BuildBurst(root, life, &puff, 1); });

  Platform::TemplateLibrary::Register(EffectNames::Blot, [size = s.blotSize](Platform::GameObject& root) {
    Platform::Renderer* renderer = EffectParts::AddBlotRenderer(root, size);
    root.AddComponent<Presentation::BlotEffect>().SetRenderer(renderer);
  });
}

}  // namespace Content
