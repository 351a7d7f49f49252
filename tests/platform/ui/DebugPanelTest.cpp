/*
 * Registers values and actions with the static DebugPanel and checks the registry, the setters,
 * the toggle key and the window it draws. Values are changed by entry name through SetFloat and
 * SetInt, which need no visible panel. Injected keys drive visibility, and the drawing case opens
 * an ImGui frame before it runs the engine frame.
 */
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "ImGuiFrame.h"
#include "platform/app/Input.h"
#include "platform/ui/DebugPanel.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

class DebugPanelTest : public TestSupport::EngineFixture {
 protected:
  // Holds the key for one frame and releases it for the next, so each call is one full press.
  void PressKey(Key k) {
    Input::InjectKeyDown(k);
    Frames(1);
    Input::InjectKeyUp(k);
    Frames(1);
  }
};

TEST_F(DebugPanelTest, RegistryKeepsCategoriesAndEntriesInOrder) {
  float speed = 5.f;
  int cost = 1;
  bool interpolate = false;
  // The entry writes through this pointer, so the variable has to outlive every use of the entry.
  DebugPanel::AddFloat("Balance", "MaxMoveSpeed", &speed);
  DebugPanel::AddInt("Battle", "ShootCost", &cost, 0, 10);
  DebugPanel::AddBool("Balance", "InterpolatePlayerDir", &interpolate);
  DebugPanel::AddAction("Economy", "AddSoftCurrency1000", [] {});
  // Categories are listed once, in order of first use. Entries keep the order they were added in
  // and are not grouped, so InterpolatePlayerDir comes after ShootCost.
  EXPECT_EQ(DebugPanel::categories(), (std::vector<std::string>{"Balance", "Battle", "Economy"}));
  std::vector<std::string> names;
  for (auto& e : DebugPanel::entries()) names.push_back(e.name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"MaxMoveSpeed", "ShootCost", "InterpolatePlayerDir", "AddSoftCurrency1000"}));

  // The same category and name replaces the entry in place.
  float other = 0.f;
  DebugPanel::AddFloat("Balance", "MaxMoveSpeed", &other);
  EXPECT_EQ(DebugPanel::entries().size(), 4u);
  // The lookup goes by name alone, without the category. It now reaches the new variable and
  // leaves the old one at 5.
  ASSERT_TRUE(DebugPanel::SetFloat("MaxMoveSpeed", 9.f));
  EXPECT_EQ(other, 9.f);
  EXPECT_EQ(speed, 5.f);

  EXPECT_TRUE(DebugPanel::Remove("Battle", "ShootCost"));
  EXPECT_FALSE(DebugPanel::Remove("Battle", "ShootCost"));
  // A category disappears with its last entry.
  EXPECT_EQ(DebugPanel::categories(), (std::vector<std::string>{"Balance", "Economy"}));
}

TEST_F(DebugPanelTest, ChangesGoThroughTheSetterThenTheCallback) {
  std::vector<std::string> calls;
  int stored = 0;
  // This form reads and writes through functions instead of a pointer; the last argument is called
  // after the setter.
  DebugPanel::AddInt(
      "Battle", "ShootDamage", [&] { return stored; },
      [&](int v) {
        stored = v;
        calls.push_back("set " + std::to_string(v));
      },
      1, 5, [&] { calls.push_back("changed"); });
  int actions = 0;
  DebugPanel::AddAction("Levels", "WinLevel", [&] { ++actions; });

  // The setter already receives the clamped 5, and the call still reports success.
  EXPECT_TRUE(DebugPanel::SetInt("ShootDamage", 9));  // clamped to the range
  EXPECT_EQ(stored, 5);
  EXPECT_EQ(calls, (std::vector<std::string>{"set 5", "changed"}));
  EXPECT_FALSE(DebugPanel::SetFloat("ShootDamage", 1.f));  // wrong kind
  EXPECT_FALSE(DebugPanel::SetInt("Nope", 1));
  EXPECT_TRUE(DebugPanel::Invoke("WinLevel"));
  // Only actions can be invoked; a value entry is refused.
  EXPECT_FALSE(DebugPanel::Invoke("ShootDamage"));
  EXPECT_EQ(actions, 1);
}

TEST_F(DebugPanelTest, ToggleKeyShowsThePanelOnlyWhenEnabled) {
  PressKey(Key::F1);
  EXPECT_FALSE(DebugPanel::IsVisible());
  // Enabling leaves the panel hidden, otherwise the next press would hide it instead of showing
  // it.
  DebugPanel::SetEnabled(true);
  PressKey(Key::F1);
  EXPECT_TRUE(DebugPanel::IsVisible());
  PressKey(Key::F1);
  EXPECT_FALSE(DebugPanel::IsVisible());
  DebugPanel::SetToggleKey(Key::F2);
  PressKey(Key::F1);
  EXPECT_FALSE(DebugPanel::IsVisible());
  PressKey(Key::F2);
  EXPECT_TRUE(DebugPanel::IsVisible());
  // Disabling hides an open panel at once, without waiting for a frame.
  DebugPanel::SetEnabled(false);
  EXPECT_FALSE(DebugPanel::IsVisible());
}

TEST_F(DebugPanelTest, VisiblePanelIsAnImGuiWindowWithItsCategories) {
  float speed = 5.f;
  DebugPanel::AddFloat("Balance", "MaxMoveSpeed", &speed, 0.f, 20.f);
  DebugPanel::AddAction("Gameplay", "IncreasePlayer10", [] {});
  DebugPanel::SetEnabled(true);
  DebugPanel::SetVisible(true);
  // Must exist before the engine frame runs, so that the panel has an ImGui frame to draw into.
  TestSupport::ImGuiFrame frame;
  Frames(1);
  ImGuiWindow* window = ImGui::FindWindowByName("Options");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Active);
  // Two headers, a slider and a button leave their ids in the window.
  EXPECT_NE(window->GetID("Balance"), 0u);
  EXPECT_GT(window->DrawList->VtxBuffer.Size, 0);

  DebugPanel::SetVisible(false);
  // ImGui clears a window's Active flag when a new frame starts and sets it again only if the
  // window is submitted. Without this call the flag of the earlier frame would remain.
  frame.Next();
  Frames(1);
  EXPECT_FALSE(window->Active);
}

}  // namespace
