#pragma once

namespace Content {

struct EffectSettings;

// Names of the effect templates in the TemplateLibrary.
namespace EffectNames {
inline constexpr const char* TileBurst = "TileBurstEffect";
inline constexpr const char* VictoryConfetti = "VictoryConfettiEffect";
inline constexpr const char* BulletHitPuff = "BulletHitPuffEffect";
inline constexpr const char* Blot = "BlotEffect";
}  // namespace EffectNames

// Registers the pooled effects: the burst of tiles when a dasher is eaten,
// the victory confetti, the puff of a bullet hit and the blot.
void RegisterEffectTemplates();
void RegisterEffectTemplates(const EffectSettings& settings);

}  // namespace Content
