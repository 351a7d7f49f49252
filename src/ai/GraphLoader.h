#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/nav/PathFinder.h"

namespace AI {

// Keeps the path finder on the current level's navigation graphs: adds the
// level's graphs when it is generated and removes them on cleanup.
class GraphLoader : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(GraphLoader, Platform::Behaviour)
  const std::vector<Platform::GraphHandle>& Buffer() const { return _buffer; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void RemoveGraphs();
  std::vector<Platform::GraphHandle> _buffer;
};

}  // namespace AI
