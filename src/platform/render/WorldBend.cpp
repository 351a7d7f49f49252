/*
 * Holds the one process-wide bend, read through Current, and registers with the engine a reset to
 * the default of no bend.
 */
#include "platform/render/WorldBend.h"

#include "platform/host/Engine.h"

namespace Platform::WorldBend {
namespace {
WorldBendParams g_current;
const bool g_registered = Engine::RegisterReset([] { Reset(); });
}  // namespace

const WorldBendParams& Current() { return g_current; }
void Set(const WorldBendParams& params) { g_current = params; }
void Reset() { g_current = WorldBendParams{}; }

}  // namespace Platform::WorldBend
