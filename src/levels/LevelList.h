#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Data::Levels {

class LevelData;

// All levels in play order. The list owns the levels it was given.
class LevelList {
 public:
  LevelList();
  ~LevelList();
  LevelList(const LevelList&) = delete;
  LevelList& operator=(const LevelList&) = delete;

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  const std::vector<const LevelData*>& Levels() const { return _levels; }
  int Count() const { return static_cast<int>(_levels.size()); }
  // Throws std::out_of_range outside 0 .. Count - 1.
  const LevelData& Get(int index) const;
  // Uniform over the whole list; throws std::out_of_range when it is empty.
  const LevelData& GetRandom() const;
  // The level with that id, or null.
  const LevelData* FindById(const std::string& id) const;

  void Add(std::unique_ptr<LevelData> level);

 private:
  std::string _name;
  std::vector<const LevelData*> _levels;
  std::vector<std::unique_ptr<LevelData>> _owned;
};

}  // namespace Data::Levels
