/*
 * Checks the three ways to pick from a theme list: by id, the next after a given theme, and at
 * random. The default sits apart from the listed themes: it answers a failed lookup but takes no
 * part in stepping or random draws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "looks/ThemeData.h"
#include "looks/ThemeList.h"
#include "platform/core/Random.h"

namespace {

using Data::ThemeData;
using Data::ThemeList;

// The list takes ownership of the themes; the pointers from Add are kept to compare identity, and
// hold as long as the list does.
struct Themes {
  ThemeList list;
  const ThemeData* a;
  const ThemeData* b;
  const ThemeData* c;
  Themes() {
    list.SetDefault(std::make_unique<ThemeData>("fallback"));
    a = list.Add(std::make_unique<ThemeData>("a"));
    b = list.Add(std::make_unique<ThemeData>("b"));
    c = list.Add(std::make_unique<ThemeData>("c"));
  }
};

TEST(ThemeListTest, GetByIdFindsTheFirstMatchElseTheDefault) {
  Themes t;
  EXPECT_EQ(t.list.GetById("b"), t.b);
  EXPECT_EQ(t.list.GetById("gone"), t.list.DefaultTheme());
  EXPECT_EQ(t.list.GetById(""), t.list.DefaultTheme());
}

TEST(ThemeListTest, NextAfterWrapsAndStartsOverForAThemeOutsideTheList) {
  Themes t;
  EXPECT_EQ(t.list.GetNextAfter(t.a), t.b);
  EXPECT_EQ(t.list.GetNextAfter(t.c), t.a);
  EXPECT_EQ(t.list.GetNextAfter(t.list.DefaultTheme()), t.a);
  EXPECT_EQ(t.list.GetNextAfter(nullptr), t.a);
}

TEST(ThemeListTest, RandomDrawsEveryListedThemeAndNeverTheUnlistedDefault) {
  Themes t;
  Platform::Random::InitState(7);
  std::set<const ThemeData*> seen;
  // The fixed seed makes the run repeatable.
  for (int i = 0; i < 200; ++i) seen.insert(t.list.GetRandom());
  EXPECT_EQ(seen, (std::set<const ThemeData*>{t.a, t.b, t.c}));
}

}  // namespace
