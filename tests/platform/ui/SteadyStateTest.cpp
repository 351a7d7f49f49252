/*
 * Checks that a running UI stops allocating memory once its buffers have grown. Each test builds
 * the same screen, runs ten frames as a warm-up and then counts allocations over further frames of
 * taps and label changes. The first test runs without an ImGui context, the second opens one so
 * that the drawing code is measured as well.
 */
#include <gtest/gtest.h>

#include "ImGuiFrame.h"
#include "UiFixture.h"
#include "platform/app/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "support/AllocationCounter.h"

using namespace Platform;

namespace {

class SteadyStateTest : public TestSupport::UiFixture {
 protected:
  void BuildScreen() {
    auto& rowRect = Widget("row", {1000, 200}, {0, 600});
    rowRect.gameObject().AddComponent<HorizontalLayoutGroup>().SetSpacing(10);
    for (int i = 0; i < 5; ++i) {
      auto& cell = Widget("cell", {150, 150}, {}, &rowRect.gameObject());
      cell.gameObject().AddComponent<Image>().SetShape(Image::Shape::RoundedRectangle);
      cell.gameObject().AddComponent<LayoutElement>().SetMinWidth(160);
    }
    // Placed at the canvas centre, which is the point (270, 480) that TapAndRelabel hits.
    auto& img = ImageWidget("button", {400, 150});
    button = &img.gameObject().AddComponent<Button>();
    button->onClick.Subscribe([this](const Unit&) { ++clicks; });
    auto& label = Widget("label", {400, 150}, {}, &img.gameObject());
    text = &label.gameObject().AddComponent<Text>();
    text->SetText("Score 00000");
    text->SetAlignment(TextAnchor::MiddleCenter);
  }
  void TapAndRelabel(int i) {
    Input::InjectPointerDown(0, {270, 480});
    Input::InjectPointerUp(0, {270, 480});
    char digits[] = "Score 00000";
    // Only the last digit changes, so the label differs every frame while its length stays the
    // same.
    digits[10] = static_cast<char>('0' + i % 10);
    text->SetText(digits);
  }

  Button* button = nullptr;
  Text* text = nullptr;
  int clicks = 0;
};

TEST_F(SteadyStateTest, LayoutRoutingAndClicksAllocateNothingOnceWarm) {
  BuildScreen();
  for (int i = 0; i < 10; ++i) {
    TapAndRelabel(i);
    Frames(1);
  }
  {
    // Created after the warm-up, so first-time growth is not counted.
    TestSupport::AllocationCounter allocations;
    for (int i = 0; i < 60; ++i) {
      TapAndRelabel(i);
      Frames(1);
    }
    EXPECT_EQ(allocations.count(), 0u);
  }
  // 10 warm-up and 60 counted taps; this proves that the quiet frames really handled input.
  EXPECT_EQ(clicks, 70);
}

// ImGui's own buffers come from malloc and are reused frame to frame; this
// counts what the widgets' drawing code allocates.
TEST_F(SteadyStateTest, DrawingAllocatesNothingOnceWarm) {
  BuildScreen();
  TestSupport::ImGuiFrame frame;
  for (int i = 0; i < 10; ++i) {
    // Opens a fresh ImGui frame before the widgets draw, so vertices do not pile up across frames.
    frame.Next();
    TapAndRelabel(i);
    Frames(1);
  }
  {
    TestSupport::AllocationCounter allocations;
    for (int i = 0; i < 30; ++i) {
      frame.Next();
      TapAndRelabel(i);
      Frames(1);
    }
    EXPECT_EQ(allocations.count(), 0u);
  }
  // Without this the test would also pass if nothing had been drawn.
  EXPECT_GT(ImGui::GetBackgroundDrawList()->VtxBuffer.Size, 0);
}

}  // namespace
