#include "levels/LevelCenter.h"

#include "platform/core/Transform.h"

namespace Levels {

void LevelCenter::OnEnable() { Publish(); }

// Again once placed: a freshly made element may wake before the pool has
// moved it to the level's place.
void LevelCenter::Commission() {
  LevelElement::Commission();
  Publish();
}

void LevelCenter::Publish() {
  _pos = transform().position();
  _size = _levelSize;
}

}  // namespace Levels
