/*
 * Lays out widgets on a test canvas, injects pointers through Input and checks which widget is hit
 * and which handlers run, in what order. Injected events and layout changes are followed by
 * Frames(1) before the result is read. Recorder components append to one shared log, which the
 * fixture clears for each test; the button tests count clicks and read tints instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/app/Input.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {

// Shared by all recorders, so the order of entries across widgets can be compared. It holds copied
// strings and outlives the components that wrote them.
std::vector<std::string> g_log;

// Records the pointer events it gets, as a game input panel would.
class Recorder : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  DASHERS_COMPONENT(Recorder, Behaviour)
  void OnPointerDown(PointerEventData& e) override {
    g_log.push_back(name() + ".down");
    // Keeps the event system's own record, not a copy, so a test can watch it change during the
    // press. Read it only while the pointer is down; the positions below are copies and stay
    // readable.
    last = &e;
    downPosition = e.position;
    downId = e.pointerId;
  }
  void OnPointerUp(PointerEventData& e) override {
    g_log.push_back(name() + ".up");
    upPosition = e.position;
  }
  void OnPointerClick(PointerEventData&) override { g_log.push_back(name() + ".click"); }

  PointerEventData* last = nullptr;
  Vector2 downPosition{0}, upPosition{0};
  int downId = -1;
};

class EventSystemTest : public TestSupport::UiFixture {
 protected:
  EventSystemTest() { g_log.clear(); }

  Recorder& Target(const char* name, Vector2 size, Vector2 pos, GameObject* parent = nullptr) {
    auto& img = ImageWidget(name, size, pos, parent);
    return img.gameObject().AddComponent<Recorder>();
  }
  // Both events go in before a single frame, so a press and its release within one frame must
  // still give down, up and click.
  void Tap(int id, Vector2 p) {
    Input::InjectPointerDown(id, p);
    Input::InjectPointerUp(id, p);
    Frames(1);
  }
  static std::string Hit(Vector2 p) {
    Graphic* g = EventSystem::RaycastTopmost(p);
    return g ? g->name() : "none";
  }
};

TEST_F(EventSystemTest, TopmostTargetIsHitFirst) {
  // Screen centre is (270, 480); 0.5 px per unit.
  auto& back = ImageWidget("back", {400, 400});
  ImageWidget("front", {200, 200}, {0, 0});                        // later sibling: drawn over back
  ImageWidget("child", {100, 100}, {100, 0}, &back.gameObject());  // 295..345 px, partly under front
  // The next three widgets cover the centre and come later than front, so they would win the hit
  // if they counted: one has its raycast target off, one is inactive, and one is a Text left at
  // its default.
  auto& ghost = ImageWidget("ghost", {1000, 1000});
  ghost.SetRaycastTarget(false);
  auto& hidden = ImageWidget("hidden", {1000, 1000});
  hidden.gameObject().SetActive(false);
  Widget("caption", {1000, 1000}).gameObject().AddComponent<Text>().SetText("over everything");
  Frames(1);

  EXPECT_EQ(Hit({270, 480}), "front");
  // At 0.5 px per unit front spans x 220..320 and back 170..370, so 330 is past front but within
  // child's 295..345, and 190 is on back alone.
  EXPECT_EQ(Hit({270 + 60, 480}), "child");  // outside front, inside child
  EXPECT_EQ(Hit({270 - 80, 480}), "back");
  EXPECT_EQ(Hit({10, 10}), "none");

  std::vector<Graphic*> all;
  // x = 310 lies in all three. The order is the reverse of drawing: front is the later sibling,
  // and child is drawn over its parent back.
  EventSystem::RaycastAll({270 + 40, 480}, all);
  std::vector<std::string> names;
  for (Graphic* g : all) names.push_back(g->name());
  EXPECT_EQ(names, (std::vector<std::string>{"front", "child", "back"}));

  // A canvas with a higher sorting order is above, even though it came first.
  auto& overlay = Make("Overlay");
  overlay.AddComponent<Canvas>().SetSortingOrder(5);
  ImageWidget("popup", {100, 100}, {0, 0}, &overlay);
  Frames(1);
  EXPECT_EQ(Hit({270, 480}), "popup");
  // 10 beats the overlay's 5, so the whole first canvas moves above the popup.
  canvas->SetSortingOrder(10);
  Frames(1);
  EXPECT_EQ(Hit({270, 480}), "front");
}

TEST_F(EventSystemTest, PointerEventsReachHandlersWithPositionAndId) {
  // The panel is 540x960 px, the full screen, while the button covers only x 220..320, y 430..530.
  // The press at (100, 200) therefore lands on the panel.
  auto& panel = Target("panel", {1080, 1920}, {0, 0});
  auto& button = Target("button", {200, 200}, {0, 0});
  Input::InjectPointerDown(3, {100, 200});
  Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"panel.down"}));
  EXPECT_EQ(panel.downId, 3);
  EXPECT_EQ(panel.downPosition, Vector2(100, 200));

  // The record stays current while the pointer moves, until it goes up.
  ASSERT_NE(panel.last, nullptr);
  Input::InjectPointerMove(3, {150, 260});
  Frames(1);
  // The same pointer, not fetched again: position follows the move while pressPosition keeps the
  // place of the press.
  EXPECT_EQ(panel.last->position, Vector2(150, 260));
  EXPECT_EQ(panel.last->pressPosition, Vector2(100, 200));
  EXPECT_EQ(EventSystem::FindPointerData(3), panel.last);

  // Released over the button: the up goes to the pressed panel, and there is no click.
  Input::InjectPointerUp(3, {270, 480});
  Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"panel.down", "panel.up"}));
  EXPECT_EQ(panel.upPosition, Vector2(270, 480));
  EXPECT_EQ(EventSystem::FindPointerData(3), nullptr);
  (void)button;
}

TEST_F(EventSystemTest, ClickNeedsDownAndUpOnTheSameHandler) {
  Target("a", {200, 200}, {-300, 0});
  Target("b", {200, 200}, {300, 0});
  const Vector2 a{270 - 150, 480}, b{270 + 150, 480};

  Tap(0, a);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.down", "a.up", "a.click"}));
  g_log.clear();

  // The release over b still goes to a, which took the press; b logs nothing and neither gets a
  // click.
  Input::InjectPointerDown(0, a);
  Frames(1);
  Input::InjectPointerUp(0, b);
  Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.down", "a.up"}));
  g_log.clear();

  // Two fingers at once each get their own press.
  Input::InjectPointerDown(1, a);
  Input::InjectPointerDown(2, b);
  Input::InjectPointerUp(2, b);
  Input::InjectPointerUp(1, a);
  Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.down", "b.down", "b.up", "b.click", "a.up", "a.click"}));
}

TEST_F(EventSystemTest, ButtonClicksThroughInjectedPointers) {
  auto& img = ImageWidget("play", {300, 120}, {0, -400});
  auto& button = img.gameObject().AddComponent<Button>();
  // A label made a raycast target is hit first; the click bubbles up to the button.
  auto& labelRect = Widget("label", {300, 120}, {}, &img.gameObject());
  auto& label = labelRect.gameObject().AddComponent<Text>();
  label.SetText("Play");
  label.SetRaycastTarget(true);
  int clicks = 0;
  button.onClick.Subscribe([&](const Unit&) { ++clicks; });
  // -400 units are 200 px, so the button's centre is at y = 280 and it reaches from 250 to 310; y
  // = 480 is well outside.
  const Vector2 on{270, 480 - 200}, off{270, 480};

  Tap(0, on);
  EXPECT_EQ(clicks, 1);
  Tap(0, off);
  EXPECT_EQ(clicks, 1);

  // The reverse of a drag off the button: a press that began elsewhere must not click where it is
  // released.
  Input::InjectPointerDown(0, off);
  Frames(1);
  Input::InjectPointerUp(0, on);
  Frames(1);
  EXPECT_EQ(clicks, 1);

  button.SetInteractable(false);
  Tap(0, on);
  EXPECT_EQ(clicks, 1);
  button.SetInteractable(true);
  button.gameObject().SetActive(false);
  Tap(0, on);
  EXPECT_EQ(clicks, 1);
  button.gameObject().SetActive(true);
  Frames(1);
  Tap(0, on);
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, ButtonLooksFollowPressSelectionAndDisabling) {
  auto& img = ImageWidget("btn", {300, 120});
  auto& button = img.gameObject().AddComponent<Button>();
  ColorBlock colors;
  colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
  colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
  colors.disabledColor = {1, 1, 1, 0.25f};
  button.SetColors(colors);
  EXPECT_EQ(img.tint(), Colors::white);

  Input::InjectPointerDown(0, {270, 480});
  Frames(1);
  EXPECT_EQ(button.currentState(), Selectable::State::Pressed);
  EXPECT_EQ(img.tint(), colors.pressedColor);
  Input::InjectPointerUp(0, {270, 480});
  Frames(1);
  // Released, it stays selected and highlighted, until the app disables and re-enables it.
  EXPECT_EQ(button.currentState(), Selectable::State::Highlighted);
  EXPECT_EQ(img.tint(), colors.highlightedColor);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), &button.gameObject());
  // No frame runs between these calls and the checks: the state and tint must change within the
  // setters themselves.
  button.SetEnabled(false);
  button.SetEnabled(true);
  EXPECT_EQ(button.currentState(), Selectable::State::Normal);
  EXPECT_EQ(img.tint(), colors.normalColor);

  button.SetInteractable(false);
  EXPECT_EQ(img.tint(), colors.disabledColor);
  EXPECT_EQ(img.drawColor().a, 0.25f);
}

TEST_F(EventSystemTest, PressedObjectDestroyedBeforeReleaseIsSafe) {
  auto& r = Target("doomed", {200, 200}, {0, 0});
  Input::InjectPointerDown(0, {270, 480});
  Frames(1);
  // The object goes while pointer 0 is still held. The frame after it lets the destruction take
  // effect before the release arrives, and r must not be used from here on.
  Scene::Destroy(&r.gameObject());
  Frames(1);
  Input::InjectPointerUp(0, {270, 480});
  Frames(1);
  // The release finds no receiver, so neither an up nor a click follows the down.
  EXPECT_EQ(g_log, (std::vector<std::string>{"doomed.down"}));
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(EventSystemTest, ScaledAndRotatedWidgetsAreHitInTheirOwnSpace) {
  // 200x20 px: x 170..370, y 470..490. After the quarter turn it covers x 260..280, y 380..580, so
  // the two probes 90 px from the centre swap results.
  auto& img = ImageWidget("bar", {400, 40});  // wide and flat
  Frames(1);
  EXPECT_EQ(Hit({270 + 90, 480}), "bar");
  EXPECT_EQ(Hit({270, 480 + 90}), "none");
  img.transform().SetLocalRotation(Euler(0, 0, 90));  // now tall and thin
  Frames(1);
  EXPECT_EQ(Hit({270 + 90, 480}), "none");
  EXPECT_EQ(Hit({270, 480 + 90}), "bar");
  img.transform().SetLocalScale({0, 0, 1});  // a pop-up at zero scale blocks nothing
  Frames(1);
  EXPECT_EQ(Hit({270, 480}), "none");
}

}  // namespace
