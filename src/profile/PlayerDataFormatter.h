#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "profile/PlayerData.h"

namespace Profile {
namespace Nrbf {
class SurrogateSelector;
}

// Writes and reads a PlayerData as the .NET binary formatter lays out this
// graph with its default settings (MS-NRBF), so a .NET peer reads our files and
// we read its files. Reading maps members by name: members in another order
// or members we do not know are fine (those of the record and of its stats
// are kept in PlayerData::Kept, with every object they reach, and written
// back after ours); a member of the wrong type, a root of another class or a
// malformed stream throws Nrbf::NrbfError.
class PlayerDataFormatter {
 public:
  // The code library the record's classes belong to.
  static constexpr const char* AssemblyName = "Dashers";
  static constexpr const char* LibraryName = "Dashers, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  static constexpr const char* PlayerDataClass = "Profile.PlayerData";
  static constexpr const char* StatsDataClass = "Profile.StatsData";
  static constexpr const char* LevelTrackDataClass = "Data.Levels.LevelTrackData";

  void SetSurrogateSelector(const Nrbf::SurrogateSelector* selector) { _selector = selector; }
  const Nrbf::SurrogateSelector* SurrogateSelector() const { return _selector; }

  std::vector<std::uint8_t> Serialize(const PlayerData& data) const;
  PlayerData Deserialize(std::span<const std::uint8_t> bytes) const;

  // Capacity of the list's backing array as the platform list grows it by
  // appending one at a time (0, then 4, doubling).
  static std::int32_t ListCapacity(std::size_t count);

 private:
  const Nrbf::SurrogateSelector* _selector = nullptr;
};

}  // namespace Profile
