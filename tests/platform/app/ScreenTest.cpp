/*
 * Checks how the screen size and the edge insets combine into the safe area. Both are static state
 * in Screen, so the fixture's destructor resets them after each test, even one that failed.
 */
#include <gtest/gtest.h>

#include "platform/app/Screen.h"

using Platform::Rect;
using Platform::Screen;

namespace {

class ScreenTest : public ::testing::Test {
 protected:
  ~ScreenTest() override { Screen::Reset(); }
};

TEST_F(ScreenTest, InsetsLeaveTheSafeAreaBetweenThemAndStayAcrossResizes) {
  struct Case {
    const char* what;
    float top, right, bottom, left;
    // Measured from the bottom left: y starts at the bottom inset and the height loses top and
    // bottom, as in 2532 - 141 - 102 = 2289.
    Rect safe;
  } cases[] = {
      {"no insets", 0, 0, 0, 0, {0, 0, 1170, 2532}},
      {"a notch and a home bar", 141, 0, 102, 0, {0, 102, 1170, 2289}},
      {"a phone turned with its notch on the left", 0, 0, 63, 141, {141, 63, 1029, 2469}},
      {"negative insets count as none", -5, -5, -5, -5, {0, 0, 1170, 2532}},
      {"insets that meet leave nothing", 1266, 0, 1266, 0, {0, 1266, 1170, 0}},
      {"insets past the far edge leave nothing, never a negative size", 3000, 2000, 0, 0, {0, 0, 0, 0}},
      {"a left inset past the right edge starts the area at that edge", 0, 0, 0, 2000, {1170, 0, 0, 2532}},
  };
  for (const Case& c : cases) {
    Screen::SetSize(1170, 2532);
    Screen::SetSafeAreaInsets(c.top, c.right, c.bottom, c.left);
    const Rect& r = Screen::safeArea();
    EXPECT_FLOAT_EQ(r.x, c.safe.x) << c.what;
    EXPECT_FLOAT_EQ(r.y, c.safe.y) << c.what;
    EXPECT_FLOAT_EQ(r.width, c.safe.width) << c.what;
    EXPECT_FLOAT_EQ(r.height, c.safe.height) << c.what;
  }
  Screen::SetSafeAreaInsets(141, 0, 102, 0);
  // Only the size changes here. The insets are kept in pixels, not scaled with it: y stays 102 and
  // the height still loses 141 + 102 = 243.
  Screen::SetSize(780, 1688);
  EXPECT_FLOAT_EQ(Screen::safeArea().y, 102.f);
  EXPECT_FLOAT_EQ(Screen::safeArea().height, 1688.f - 243.f);
  Screen::Reset();
  EXPECT_FLOAT_EQ(Screen::safeArea().y, 0.f) << "a new engine starts without insets";
  EXPECT_FLOAT_EQ(Screen::safeArea().height, static_cast<float>(Screen::height()));
}

}  // namespace
