#pragma once
#include <memory>
#include <string>
#include <vector>

#include "levels/LevelElementData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/OrderedPtrSet.h"

namespace Platform {
class Template;
class Transform;
}  // namespace Platform

namespace Levels {

class LevelElement;

// The root of a loaded level: builds the level's elements from the pools
// and hands them back when the level is torn down.
class LevelObject : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(LevelObject, Platform::Behaviour)
  using Records = std::vector<LevelElementData>;

  void ConstructLevel();
  void DecommissionLevel();
  void AttachTo(Platform::Transform* parent);

  bool IsConstructed() const { return _isConstructed; }
  const Records& LevelElementRecords() const;
  void SetLevelElementData(std::shared_ptr<const Records> records) { _levelElementData = std::move(records); }
  const Platform::OrderedPtrSet<LevelElement>& SpawnedLevelElements() const { return _spawnedLevelElements; }

  // Registers (or refreshes) the template of a level: a root object with a
  // LevelObject holding the records.
  static const Platform::Template& RegisterLevelTemplate(const std::string& name,
                                                         std::shared_ptr<const Records> records);

 protected:
  void Awake() override;

 private:
  std::shared_ptr<const Records> _levelElementData;
  Platform::OrderedPtrSet<LevelElement> _spawnedLevelElements;
  bool _isConstructed = false;
};

}  // namespace Levels
