#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/nav/NavBaker.h"
#include "platform/nav/Path.h"
#include "platform/nav/PathFinder.h"
#include "platform/nav/Seeker.h"
#include "support/EngineFixture.h"

namespace NavTest {

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  const std::string text = ReadText(path);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The graph the build baked from assets/levels/nav_test_arena.json: a 40 by
// 40 arena centred on the origin with a wall x in [-1, 1], z in [-12, 12], a
// cylinder of radius 2 at (10, 10), a box turned 45 degrees at (10, -10) and
// a closed pocket (walls around x in [-14, -6], z in [6, 14]).
inline std::vector<std::uint8_t> TestArenaBytes() {
  return ReadBytes(DASHERS_BINARY_DIR "/assets/levels/nav_test_arena.navgraph");
}

inline std::vector<std::uint8_t> Bake(const Platform::NavBakeInput& input) {
  std::vector<std::uint8_t> out;
  std::string why;
  EXPECT_TRUE(Platform::NavBaker::Bake(input, Platform::NavBakeSettings{}, out, why)) << why;
  return out;
}

// What one seeker was answered.
struct Answer {
  int frame = 0;
  Platform::Path* path = nullptr;
  bool error = false;
  bool partial = false;
  std::string errorLog;
  std::vector<Platform::Vector3> points;
};

class NavFixture : public TestSupport::EngineFixture {
 protected:
  Platform::GraphHandle LoadTestArena() {
    auto handles = Platform::PathFinder::AddGraphs(TestArenaBytes());
    EXPECT_EQ(handles.size(), 1u);
    return handles.empty() ? Platform::GraphHandle{} : handles[0];
  }

  // A seeker whose answers are recorded into `answers` (kept by the fixture).
  Platform::Seeker& MakeSeeker(std::vector<Answer>& answers, const char* name = "seeker") {
    auto& seeker = Make(name).AddComponent<Platform::Seeker>();
    seeker.SetPathCallback([&answers](Platform::Path& p) { answers.push_back(Record(p)); });
    return seeker;
  }

  static Answer Record(Platform::Path& p) {
    return {Platform::Time::frameCount(), &p, p.error, p.partial, p.errorLog, p.vectorPath};
  }

  // Runs frames until the answers list has `count` entries (at most `limit` frames).
  int FramesUntil(const std::vector<Answer>& answers, std::size_t count, int limit = 600) {
    int frames = 0;
    while (answers.size() < count && frames < limit) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
};

}  // namespace NavTest
