/*
 * Turns a level event's optional fields into the ordered key and value pairs that a concrete
 * sender passes on. The two fill methods go through Put and then Buffer::Set, so each key is
 * present even when its field was absent. The finish set is the start set followed by the outcome.
 */
#include "analytics/EventSenderAnalytics.h"

namespace Analytics {
namespace {

// An absent field goes out as empty text, as a null string would.
void Put(EventSenderAnalytics::Buffer& buffer, const char* key, const std::optional<std::string>& value) {
  buffer.Set(key, value.value_or(std::string()));
}

}  // namespace

void EventSenderAnalytics::Buffer::Set(const std::string& key, const std::string& value) {
  // A linear search keeps the entries in the order they were first set; an overwritten key stays
  // in its old place.
  for (auto& entry : _entries) {
    if (entry.first == key) {
      entry.second = value;
      return;
    }
  }
  _entries.emplace_back(key, value);
}

void EventSenderAnalytics::FillLevelAnalyticsBuffer(Buffer& buffer, const Data::Analytics::LevelAnalyticsData& data) {
  Put(buffer, LevelNumber, data.LevelNumber);
  Put(buffer, LevelName, data.LevelName);
  Put(buffer, LevelCount, data.LevelCount);
  Put(buffer, LevelDifficulty, data.LevelDifficulty);
  Put(buffer, LevelLoop, data.LevelLoop);
  Put(buffer, LevelRandom, data.LevelRandom);
  Put(buffer, LevelType, data.LevelType);
  Put(buffer, GameMode, data.GameMode);
}

void EventSenderAnalytics::FillLevelFinishAnalyticsBuffer(Buffer& buffer,
                                                          const Data::Analytics::LevelAnalyticsData& data) {
  FillLevelAnalyticsBuffer(buffer, data);
  Put(buffer, Result, data.Result);
  Put(buffer, Time, data.Time);
  Put(buffer, Progress, data.Progress);
  Put(buffer, Continue, data.Continue);
}

}  // namespace Analytics
