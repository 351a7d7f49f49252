#pragma once
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Weak.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"

namespace Platform {
class Routine;
}

namespace Utility::RenderUtils {

// Batches property-block writes: any number of changes to a renderer within a
// frame reach it in one application at the next flush (once per frame).
class MaterialBlockLookup {
 public:
  // The renderer's cached block, or a fresh empty one (not cached).
  static Platform::MaterialPropertyBlock FetchBlock(const Platform::Renderer* renderer);

  static void SetFloat(Platform::Renderer* renderer, int id, float value);
  static void SetFloat(const std::vector<Platform::Renderer*>& renderers, int id, float value);
  static void SetColor(Platform::Renderer* renderer, int id, const Platform::Color& value);
  static void SetColor(const std::vector<Platform::Renderer*>& renderers, int id, const Platform::Color& value);
  static void SetVector4(Platform::Renderer* renderer, int id, const Platform::Vector4& value);
  static void SetVector4(const std::vector<Platform::Renderer*>& renderers, int id, const Platform::Vector4& value);
  static void SetTexture(Platform::Renderer* renderer, int id, int textureIndex);
  // Takes the applied block off each renderer at once; the cached blocks stay.
  static void ResetBlock(const std::vector<Platform::Renderer*>& renderers);

  // Applies the queued blocks (the per-frame routine calls this).
  static void Flush();
  static std::size_t QueuedCount() { return InsertQueue.size(); }

 private:
  friend struct MaterialBlockLookupStartup;
  struct Entry {
    Platform::Weak<Platform::Renderer> renderer;
    Platform::MaterialPropertyBlock block;
    bool queued = false;
  };
  static Entry& EntryFor(Platform::Renderer* renderer);
  static void Queue(Entry& entry, Platform::Renderer* renderer);
  static void Init();
  static Platform::Routine FlushRoutine();
  static void Reset();

  static std::unordered_map<const Platform::Renderer*, Entry> Lookup;  // for lookup only, never walked
  static std::vector<Platform::Renderer*> InsertQueue;                 // in order of first change
};

}  // namespace Utility::RenderUtils
