/*
 * Collects material property changes per renderer and applies them together. The setters write
 * into a cached block and queue its renderer; a routine started after scene load flushes the queue
 * each frame. Lookup owns the blocks, while InsertQueue holds raw pointers that serve only as
 * keys, so a renderer destroyed before the flush is not dereferenced.
 */
#include "utility/MaterialBlockLookup.h"

#include "platform/host/Engine.h"
#include "platform/host/StartupHooks.h"
#include "platform/routines/Awaitables.h"

namespace Utility::RenderUtils {

std::unordered_map<const Platform::Renderer*, MaterialBlockLookup::Entry> MaterialBlockLookup::Lookup;
std::vector<Platform::Renderer*> MaterialBlockLookup::InsertQueue;

// As a friend of the class it can reach the private Init and Reset, giving the hooks plain
// functions to call.
struct MaterialBlockLookupStartup {
  static void Run() { MaterialBlockLookup::Init(); }
  static void Reset() { MaterialBlockLookup::Reset(); }
};

namespace {
// Initialising these constants performs the registrations during static initialisation, before the
// hooks are needed.
const bool kHook = Platform::StartupHooks::Register(Platform::StartupPhase::AfterSceneLoad, 2,
                                                    "MaterialBlockLookup.Init", &MaterialBlockLookupStartup::Run);
const bool kReset = Platform::Engine::RegisterReset(&MaterialBlockLookupStartup::Reset);
}  // namespace

MaterialBlockLookup::Entry& MaterialBlockLookup::EntryFor(Platform::Renderer* renderer) {
  // Creates an empty entry for an unknown renderer. The weak reference is unset there and also
  // after the renderer's destruction, so one test covers both cases.
  Entry& e = Lookup[renderer];
  if (!e.renderer) {
    // New renderer, or a destroyed one whose address came back: start clean.
    e.renderer = renderer;
    e.block.Clear();
    e.queued = false;
  }
  return e;
}

Platform::MaterialPropertyBlock MaterialBlockLookup::FetchBlock(const Platform::Renderer* renderer) {
  auto it = Lookup.find(renderer);
  // An entry whose renderer is gone counts as absent, so its old values do not leak to a new
  // object at the same address.
  if (it != Lookup.end() && it->second.renderer) return it->second.block;
  return {};
}

void MaterialBlockLookup::Queue(Entry& entry, Platform::Renderer* renderer) {
  // The flag keeps a renderer to one place in the queue: three changes in a frame still give one
  // application, carrying the latest values.
  if (entry.queued) return;
  entry.queued = true;
  InsertQueue.push_back(renderer);
}

void MaterialBlockLookup::SetFloat(Platform::Renderer* r, int id, float v) {
  if (!r) return;
  Entry& e = EntryFor(r);
  e.block.SetFloat(id, v);
  Queue(e, r);
}

void MaterialBlockLookup::SetColor(Platform::Renderer* r, int id, const Platform::Color& v) {
  if (!r) return;
  Entry& e = EntryFor(r);
  e.block.SetColor(id, v);
  Queue(e, r);
}

void MaterialBlockLookup::SetVector4(Platform::Renderer* r, int id, const Platform::Vector4& v) {
  if (!r) return;
  Entry& e = EntryFor(r);
  e.block.SetVector(id, v);
  Queue(e, r);
}

void MaterialBlockLookup::SetTexture(Platform::Renderer* r, int id, int textureIndex) {
  if (!r) return;
  Entry& e = EntryFor(r);
  e.block.SetTexture(id, textureIndex);
  Queue(e, r);
}

void MaterialBlockLookup::SetFloat(const std::vector<Platform::Renderer*>& rs, int id, float v) {
  for (auto* r : rs) SetFloat(r, id, v);
}
void MaterialBlockLookup::SetColor(const std::vector<Platform::Renderer*>& rs, int id, const Platform::Color& v) {
  for (auto* r : rs) SetColor(r, id, v);
}
void MaterialBlockLookup::SetVector4(const std::vector<Platform::Renderer*>& rs, int id, const Platform::Vector4& v) {
  for (auto* r : rs) SetVector4(r, id, v);
}

void MaterialBlockLookup::ResetBlock(const std::vector<Platform::Renderer*>& rs) {
  // The cached values survive, so the next setter call on this renderer brings the whole block
  // back at the flush, not just the new value.
  for (auto* r : rs)
    if (r) r->ClearPropertyBlock();
}

void MaterialBlockLookup::Flush() {
  if (InsertQueue.empty()) return;
  for (Platform::Renderer* r : InsertQueue) {
    auto it = Lookup.find(r);
    // An address reused within a frame can be queued twice. If the first pass erased the entry,
    // the second finds nothing and moves on.
    if (it == Lookup.end()) continue;
    Entry& e = it->second;
    // Lowered before applying, so later changes can queue the renderer again.
    e.queued = false;
    if (Platform::Renderer* live = e.renderer.Get())
      live->SetPropertyBlock(e.block);
    else
      Lookup.erase(it);  // destroyed: forget its block
  }
  InsertQueue.clear();
}

void MaterialBlockLookup::Init() { Platform::RoutineRunner::Run(FlushRoutine(), Platform::RoutinePhase::Frame); }

Platform::Routine MaterialBlockLookup::FlushRoutine() {
  for (;;) {
    // Waits before flushing, so the first flush comes on the frame after the routine starts.
    co_await Platform::NextFrame{};
    Flush();
  }
}

void MaterialBlockLookup::Reset() {
  // Both are emptied together: an entry left marked as queued without a place in the queue would
  // not be flushed again.
  Lookup.clear();
  InsertQueue.clear();
}

}  // namespace Utility::RenderUtils
