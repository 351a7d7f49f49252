/*
 * Carries the settings and content of one level, filled through setters and then read through
 * const accessors. Presets are owned here while the default one is a plain pointer, so a preset
 * goes in through AddPreset first and the returned pointer is passed on. Element records sit
 * behind a shared pointer, which lets the scene template use the same vector without a copy. Scene
 * templates are pointed at but not owned.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "levels/LevelElementData.h"
#include "levels/MassRndToQuantityData.h"
#include "levels/TemplateList.h"

namespace Platform {
class Template;
}
namespace Levels {
class IntRandomizationPreset;
}

namespace Data::Levels {

// One level: its id, its scene template (whose LevelObject carries the
// element records), food settings, opponent presets and navigation graph.
class LevelData {
 public:
  LevelData();
  // Defined in the source file because destroying the unique_ptr vector needs the preset type
  // complete, and here it is only declared.
  ~LevelData();
  LevelData(const LevelData&) = delete;
  LevelData& operator=(const LevelData&) = delete;

  const std::string& name() const { return _name; }
  const std::string& LevelId() const { return _id; }
  const Platform::Template* LevelTemplate() const { return _levelTemplate; }
  float FoodSpawnDelay() const { return _foodSpawnDelay; }
  const std::vector<const Platform::Template*>& FoodTemplates() const { return _foodTemplates.Templates(); }
  const ::Levels::IntRandomizationPreset* DefaultOpponentPreset() const { return _defaultOpponentPreset; }
  const std::vector<::Levels::MassRndToQuantityData>& OpponentPresets() const { return _opponentPresets; }
  const std::vector<std::uint8_t>& Graph() const { return _graph; }
  // The element records its template builds (shared with the template).
  const std::vector<::Levels::LevelElementData>& ElementRecords() const;
  const std::shared_ptr<const std::vector<::Levels::LevelElementData>>& SharedElementRecords() const {
    return _records;
  }

  // Filled by the asset loader (and by tests).
  void SetName(std::string name) { _name = std::move(name); }
  void SetId(std::string id) { _id = std::move(id); }
  void SetLevelTemplate(const Platform::Template* t) { _levelTemplate = t; }
  void SetFoodSpawnDelay(float delay) { _foodSpawnDelay = delay; }
  void SetFoodTemplates(TemplateList list) { _foodTemplates = std::move(list); }
  // The level owns its presets; the returned pointer lives as long as it.
  const ::Levels::IntRandomizationPreset* AddPreset(std::unique_ptr<::Levels::IntRandomizationPreset> preset);
  // Stores the pointer without taking ownership, so the preset must live as long as this level;
  // one returned by AddPreset does.
  void SetDefaultOpponentPreset(const ::Levels::IntRandomizationPreset* p) { _defaultOpponentPreset = p; }
  void AddOpponentPreset(const ::Levels::MassRndToQuantityData& d) { _opponentPresets.push_back(d); }
  void SetGraph(std::vector<std::uint8_t> bytes) { _graph = std::move(bytes); }
  void SetElementRecords(std::shared_ptr<const std::vector<::Levels::LevelElementData>> records) {
    _records = std::move(records);
  }

 private:
  std::string _name;
  std::string _id;
  const Platform::Template* _levelTemplate = nullptr;
  float _foodSpawnDelay = 1.f;
  TemplateList _foodTemplates;
  const ::Levels::IntRandomizationPreset* _defaultOpponentPreset = nullptr;
  std::vector<::Levels::MassRndToQuantityData> _opponentPresets;
  std::vector<std::uint8_t> _graph;
  // Held through unique_ptr so that a preset keeps its address when the vector grows; the pointers
  // AddPreset gives out depend on that.
  std::vector<std::unique_ptr<::Levels::IntRandomizationPreset>> _presets;
  // Null until set: ElementRecords then gives an empty vector, SharedElementRecords the null
  // pointer itself.
  std::shared_ptr<const std::vector<::Levels::LevelElementData>> _records;
};

}  // namespace Data::Levels
