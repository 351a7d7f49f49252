/*
 * Holds the members that need the preset type complete, such as the destructor that frees the
 * owned presets.
 */
#include "levels/LevelData.h"

#include "levels/IntRandomizationPreset.h"

namespace Data::Levels {

LevelData::LevelData() = default;
LevelData::~LevelData() = default;

const std::vector<::Levels::LevelElementData>& LevelData::ElementRecords() const {
  // Static, so the reference returned when no records were set outlives the call.
  static const std::vector<::Levels::LevelElementData> kNone;
  return _records ? *_records : kNone;
}

const ::Levels::IntRandomizationPreset* LevelData::AddPreset(std::unique_ptr<::Levels::IntRandomizationPreset> preset) {
  _presets.push_back(std::move(preset));
  return _presets.back().get();
}

}  // namespace Data::Levels
