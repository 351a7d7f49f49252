#pragma once
#include <optional>
#include <string>

namespace Data::Analytics {

// What one level event says; every field is text, absent where not set.
struct LevelAnalyticsData {
  std::optional<std::string> LevelNumber;
  std::optional<std::string> LevelName;
  std::optional<std::string> LevelCount;
  std::optional<std::string> LevelDifficulty;
  std::optional<std::string> LevelLoop;
  std::optional<std::string> LevelRandom;
  std::optional<std::string> LevelType;
  std::optional<std::string> GameMode;
  std::optional<std::string> Result;
  std::optional<std::string> Time;
  std::optional<std::string> Progress;
  std::optional<std::string> Continue;

  // "LevelAnalyticsData", then a line "Name == value" per field (for logs).
  std::string ToString() const;
};

}  // namespace Data::Analytics
