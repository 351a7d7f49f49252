/*
 * Looks levels up by index, id or chance in a vector of plain pointers that runs parallel to the
 * owning one.
 */
#include "levels/LevelList.h"

#include <stdexcept>

#include "levels/LevelData.h"
#include "platform/core/Random.h"

namespace Data::Levels {

LevelList::LevelList() = default;
LevelList::~LevelList() = default;

const LevelData& LevelList::Get(int index) const {
  if (index < 0 || index >= Count())
    throw std::out_of_range("LevelList:: index " + std::to_string(index) + " outside a list of " +
                            std::to_string(Count()) + " levels");
  return *_levels[static_cast<std::size_t>(index)];
}

const LevelData& LevelList::GetRandom() const {
  if (_levels.empty()) throw std::out_of_range("LevelList:: the level list is empty");
  return Get(Platform::Random::Range(0, Count()));
}

const LevelData* LevelList::FindById(const std::string& id) const {
  // Searches in list order, so of two levels with the same id the earlier one is returned.
  for (const LevelData* level : _levels)
    if (level->LevelId() == id) return level;
  return nullptr;
}

void LevelList::Add(std::unique_ptr<LevelData> level) {
  // The plain pointer is taken before the move empties `level`. It must not be null, as lookups
  // dereference entries unchecked.
  _levels.push_back(level.get());
  _owned.push_back(std::move(level));
}

}  // namespace Data::Levels
