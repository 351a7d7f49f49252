#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/bt/BehaviorTree.h"

namespace BtTest {

// What the probe tasks did, in order: "a+" start, "a" update, "a-" end, "a!" awake.
std::string& Journal();
std::string TakeJournal();

// Probes: each reads its result from the int variable named after its label
// (0 Failure, 1 Success, 2 Running) and writes to the journal.
void RegisterProbes(Platform::BT::TaskRegistry& registry);

// Node text for a tree file.
std::string Act(const std::string& label);
std::string Cond(const std::string& label);
std::string Node(const std::string& type, std::initializer_list<std::string> children, const std::string& extra = "");

// A whole file: one SharedInt per label (all Success at first) and the root.
std::string File(const std::string& root, std::initializer_list<std::string> labels);

// Sets each label's result, ticks once, and returns status and journal.
struct Step {
  std::map<std::string, int> set;
  Platform::BT::TaskStatus expect;
  std::string journal;
};

constexpr int F = 0, S = 1, R = 2;

// A gtest name for a table row: the row's `name` with non-alphanumerics as '_'.
std::string RowName(const char* name);
template <class Param>
std::string RowName(const ::testing::TestParamInfo<Param>& info) {
  return RowName(info.param.name);
}

}  // namespace BtTest
