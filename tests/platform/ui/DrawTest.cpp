/*
 * Draws widgets into ImGui's background draw list without a window and checks the vertices they
 * leave there. Each drawing case opens an ImGuiFrame, sets up widgets, runs one engine frame and
 * then reads the list, either whole or through Background. Layout units are half a pixel on a
 * screen of 540 by 960 pixels. Font measuring is checked separately, with no ImGui context.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>

#include "ImGuiFrame.h"
#include "UiFixture.h"
#include "platform/ui/FontMaterial.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFonts.h"

using namespace Platform;

namespace {

// The box starts inside out, so the first visible vertex sets all four sides; if nothing is
// visible it stays that way.
struct Bounds {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  int vertices = 0;
  bool hasColour = false;
};

// Measures the background list of the current ImGui frame. The vertex count includes transparent
// fringe vertices, while the box and the colour match leave them out.
Bounds Background(ImU32 colour) {
  Bounds b;
  const ImDrawList* list = ImGui::GetBackgroundDrawList();
  for (const ImDrawVert& v : list->VtxBuffer) {
    ++b.vertices;
    // Anti-aliasing fringes are fully transparent; bounds are of what shows.
    if ((v.col >> IM_COL32_A_SHIFT) == 0) continue;
    b.x0 = std::min(b.x0, v.pos.x);
    b.y0 = std::min(b.y0, v.pos.y);
    b.x1 = std::max(b.x1, v.pos.x);
    b.y1 = std::max(b.y1, v.pos.y);
    // Compares the packed value, alpha included, so a slightly different shade does not match.
    b.hasColour |= v.col == colour;
  }
  return b;
}

class DrawTest : public TestSupport::UiFixture {};

TEST_F(DrawTest, FontsAreFoundAndMeasureHeadless) {
  EXPECT_FALSE(UiFonts::FindFontFile("DejaVuSans.ttf").empty());
  EXPECT_FALSE(UiFonts::FindFontFile("DejaVuSans-Bold.ttf").empty());
  EXPECT_TRUE(UiFonts::FindFontFile("NoSuchFont.ttf").empty());
  // No ImGui context here: a private atlas measures.
  Vector2 one = UiFonts::Measure("Level", 40.f, false);
  Vector2 two = UiFonts::Measure("Level 12", 40.f, false);
  Vector2 big = UiFonts::Measure("Level", 80.f, false);
  EXPECT_GT(one.x, 40.f);
  EXPECT_GT(two.x, one.x);
  // Width grows in proportion to the font size; the half pixel allows for rounding.
  EXPECT_NEAR(big.x, one.x * 2.f, 0.5f);
  EXPECT_GT(UiFonts::Measure("Level", 40.f, true).x, one.x);  // bold is wider
  // Each line is as high as the font size, so two lines of 40 give 80.
  EXPECT_FLOAT_EQ(UiFonts::Measure("a\nb", 40.f, false).y, 80.f);

  auto& rt = Widget("label", {100, 100});
  auto& text = rt.gameObject().AddComponent<Text>();
  text.SetFontSize(40.f);
  text.SetText("Level\nLevel 12");
  // The widest line decides the width, here "Level 12", which was measured above.
  EXPECT_FLOAT_EQ(text.preferredSize().x, two.x);
  EXPECT_FLOAT_EQ(text.preferredSize().y, 80.f);
}

TEST_F(DrawTest, ImageIsDrawnWhereItsRectangleIs) {
  TestSupport::ImGuiFrame frame;
  EXPECT_TRUE(frame.fontsFound);
  auto& img = ImageWidget("corner", {100, 100});
  // With anchors and pivot all at the bottom left, the widget sits exactly in the corner of the
  // screen.
  img.rectTransform().SetAnchors({0, 0}, {0, 0});
  img.rectTransform().SetPivot({0, 0});
  img.SetColor({1, 0, 0, 1});
  Frames(1);
  // 50 px in the bottom-left corner: ImGui's y runs downwards from the top.
  Bounds b = Background(IM_COL32(255, 0, 0, 255));
  EXPECT_TRUE(b.hasColour);
  // Opaque vertices sit half a pixel inside the edge, the fringe half outside.
  EXPECT_NEAR(b.x0, 0.5f, 0.01f);
  EXPECT_NEAR(b.x1, 49.5f, 0.01f);
  // The screen is 960 px high, so the square covers 910 to 960, less half a pixel at each edge.
  EXPECT_NEAR(b.y0, 910.5f, 0.01f);
  EXPECT_NEAR(b.y1, 959.5f, 0.01f);
}

TEST_F(DrawTest, HiddenAndTransparentWidgetsAreNotDrawn) {
  TestSupport::ImGuiFrame frame;
  auto& a = ImageWidget("a", {100, 100});
  auto& b = ImageWidget("b", {100, 100});
  a.gameObject().SetActive(false);
  b.SetColor({1, 1, 1, 0});
  Frames(1);
  // The raw size is checked because even transparent vertices would mean that something was drawn.
  EXPECT_EQ(ImGui::GetBackgroundDrawList()->VtxBuffer.Size, 0);
}

TEST_F(DrawTest, ShapesDrawOnlyInsideTheirRectangle) {
  const Image::Shape shapes[] = {Image::Shape::Rectangle, Image::Shape::RoundedRectangle, Image::Shape::Circle,
                                 Image::Shape::Arrow};
  for (Image::Shape shape : shapes) {
    SCOPED_TRACE(static_cast<int>(shape));
    // A new ImGui frame for each shape, so that its vertices are measured alone.
    TestSupport::ImGuiFrame frame;
    auto& img = ImageWidget("shape", {200, 100});  // 100x50 px around (270, 480)
    img.SetShape(shape);
    img.SetCornerRadius(30.f);
    Frames(1);
    Bounds b = Background(IM_COL32(255, 255, 255, 255));
    EXPECT_TRUE(b.hasColour);
    EXPECT_GT(b.vertices, 2);
    // 270 - 50 = 220 and 270 + 50 = 320 across; 480 - 25 = 455 and 480 + 25 = 505 down.
    EXPECT_GE(b.x0, 220.f);
    EXPECT_LE(b.x1, 320.f);
    EXPECT_GE(b.y0, 455.f);
    EXPECT_LE(b.y1, 505.f);
    // The circle has to pass this too, so it is stretched to the 100 px width and not kept to the
    // 50 px height.
    EXPECT_GT(b.x1 - b.x0, 90.f);  // and fills it across
    // Removed before the next round, or this shape would be drawn along with the next one.
    Scene::Destroy(&img.gameObject());
    Frames(1);
  }
}

TEST_F(DrawTest, TextDrawsOneQuadPerGlyphAligned) {
  TestSupport::ImGuiFrame frame;
  auto& rt = Widget("label", {800, 200});  // 400x100 px, centred at (270, 480)
  auto& text = rt.gameObject().AddComponent<Text>();
  text.SetFontSize(60.f);
  text.SetColor({0, 0, 1, 1});
  text.SetAlignment(TextAnchor::MiddleCenter);
  text.SetText("Hi");
  Frames(1);
  Bounds hi = Background(IM_COL32(0, 0, 255, 255));
  EXPECT_EQ(hi.vertices, 2 * 4);  // glyph quads have no fringe
  EXPECT_TRUE(hi.hasColour);
  // The visible glyphs are not centred exactly in their line, most of all vertically, hence the
  // wider tolerance for y.
  EXPECT_NEAR((hi.x0 + hi.x1) * 0.5f, 270.f, 3.f);
  EXPECT_NEAR((hi.y0 + hi.y1) * 0.5f, 480.f, 6.f);

  // Starts an empty list; otherwise the eight vertices of "Hi" would be counted again.
  frame.Next();
  text.SetText("Hello world");  // ten glyphs, the space draws nothing
  text.SetAlignment(TextAnchor::UpperLeft);
  Frames(1);
  Bounds hello = Background(IM_COL32(0, 0, 255, 255));
  EXPECT_EQ(hello.vertices, 10 * 4);
  // The rectangle starts at 270 - 200 = 70 and 480 - 50 = 430; the slack is for the space around
  // the first glyph.
  EXPECT_GE(hello.x0, 70.f);
  EXPECT_LT(hello.x0, 75.f);
  EXPECT_GE(hello.y0, 430.f);
  EXPECT_LT(hello.y0, 440.f);
}

TEST_F(DrawTest, TextOutlineAndCaretAddGeometry) {
  TestSupport::ImGuiFrame frame;
  auto& rt = Widget("label", {800, 200});
  auto& text = rt.gameObject().AddComponent<Text>();
  text.SetText("A");
  Frames(1);
  const int plain = ImGui::GetBackgroundDrawList()->VtxBuffer.Size;
  EXPECT_EQ(plain, 4);

  FontMaterial outline;
  outline.outlineWidth = 2.f;
  text.SetFontSharedMaterial(&outline);
  // A new frame, so that the 36 vertices expected below do not include the 4 from the plain text.
  frame.Next();
  Frames(1);
  EXPECT_EQ(ImGui::GetBackgroundDrawList()->VtxBuffer.Size, 9 * 4);  // eight offset copies and the face
}

}  // namespace
