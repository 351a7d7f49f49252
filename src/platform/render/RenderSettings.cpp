/*
 * Holds the scene's look in one function-local static, built on first use, which an engine reset
 * returns to defaults with a new sky.
 */
#include "platform/render/RenderSettings.h"

#include "platform/host/Engine.h"
#include "platform/render/Material.h"

namespace Platform {

RenderSettings::State& RenderSettings::S() {
  static State s;
  return s;
}

void RenderSettings::Reset() {
  S() = State{};
  S().skybox = Material::CreateSky();
}

namespace {
const bool g_settingsRegistered = Engine::RegisterReset([] { RenderSettings::Reset(); });
}  // namespace

}  // namespace Platform
