#pragma once
#include <string>
#include <utility>
#include <vector>

#include "analytics/LevelAnalyticsData.h"
#include "platform/core/Behaviour.h"

namespace Analytics {

// The base of the per-service senders: it fixes the event names, the
// parameter keys and how the parameters fill a key-to-value buffer; a concrete
// sender hands that buffer to its service. Failing is allowed (throw): the
// tracker logs it and goes on with the next sender.
class EventSenderAnalytics : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(EventSenderAnalytics, Platform::Behaviour)
  // Keys in insertion order; setting a present key overwrites its value.
  class Buffer {
   public:
    void Set(const std::string& key, const std::string& value);
    const std::vector<std::pair<std::string, std::string>>& Entries() const { return _entries; }

   private:
    std::vector<std::pair<std::string, std::string>> _entries;
  };

  static constexpr const char* E_LevelStart = "level_start";
  static constexpr const char* E_LevelFinish = "level_finish";
  static constexpr const char* LevelNumber = "level_number";
  static constexpr const char* LevelName = "level_name";
  static constexpr const char* LevelCount = "level_count";
  static constexpr const char* LevelDifficulty = "level_diff";
  static constexpr const char* LevelLoop = "level_loop";
  static constexpr const char* LevelRandom = "level_random";
  static constexpr const char* LevelType = "level_type";
  static constexpr const char* GameMode = "game_mode";
  static constexpr const char* Result = "result";
  static constexpr const char* Time = "time";
  static constexpr const char* Progress = "progress";
  static constexpr const char* Continue = "continue";

  virtual void TrackLevelStart(const Data::Analytics::LevelAnalyticsData& data) = 0;
  virtual void TrackLevelFinish(const Data::Analytics::LevelAnalyticsData& data) = 0;

 protected:
  static void FillLevelAnalyticsBuffer(Buffer& buffer, const Data::Analytics::LevelAnalyticsData& data);
  static void FillLevelFinishAnalyticsBuffer(Buffer& buffer, const Data::Analytics::LevelAnalyticsData& data);
};

}  // namespace Analytics
