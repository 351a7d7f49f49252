/*
 * Feeds a generated level's navigation graphs to the path finder and keeps their handles in one
 * buffer, so that cleanup and destruction withdraw exactly those graphs.
 */
#include "ai/GraphLoader.h"

#include "framework/signals/Hub.h"
#include "levels/LevelData.h"
#include "platform/core/GameObject.h"

namespace AI {

void GraphLoader::Awake() {
  auto& go = gameObject();
  Data::Hub::GenerateLevel
      .Subscribe([this](const Data::Levels::LevelData* level) {
        if (!level) return;
        for (Platform::GraphHandle g : Platform::PathFinder::AddGraphs(level->Graph())) _buffer.push_back(g);
      })
      .AddTo(go);
  Data::Hub::Cleanup.Subscribe([this] { RemoveGraphs(); }).AddTo(go);
}

void GraphLoader::OnDestroy() { RemoveGraphs(); }

void GraphLoader::RemoveGraphs() {
  for (Platform::GraphHandle g : _buffer) Platform::PathFinder::RemoveGraph(g);
  // Emptied so that destruction after a cleanup does not remove the same handles twice.
  _buffer.clear();
}

}  // namespace AI
