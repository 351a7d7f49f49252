/*
 * Follows touch input from pointer events to the tap signals on Hub, and from those signals to the
 * dasher and the joystick. The steering and joystick tests fire the signals directly, so they need
 * no panel. The panel tests inject pointer events and run frames, because the panel reports taps
 * as frames pass. A tap down sets the anchor, and later held positions are measured from it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/DasherTemplates.h"
#include "dashers/Dasher.h"
#include "dashers/control/JoystickUI.h"
#include "dashers/control/PlayerDasherControl.h"
#include "dashers/control/TapPanel.h"
#include "framework/signals/Hub.h"
#include "platform/app/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "support/DasherWorld.h"

using Dashers::Dasher;
using Data::Hub;
using Platform::Vector2;
using Platform::Vector3;

namespace {

class PlayerControlTest : public TestSupport::DasherWorld {
 protected:
  // The dasher is spawned before GameStarted fires so that it is there to receive it; without the
  // signal its control stays disabled. Interpolation is off because the steering test reads the
  // direction straight after each signal, with no frames in which a gradual turn could finish.
  Dasher& Player() {
    Dasher& d = Spawn(true, Vector3(0.f), 3);
    d._interpolateDirection = false;
    Hub::GameStarted.Fire();
    return d;
  }
  Platform::GameObject& Widget(const char* name) { return scene().Instantiate(*Platform::TemplateLibrary::Find(name)); }
};

TEST_F(PlayerControlTest, DragFromTheTouchPointSteersInTheGroundPlane) {
  Dasher& d = Player();
  struct Step {
    bool down;
    Vector2 pos;
    Vector3 expected;
  };
  // The direction is the normalised offset from the latest touch down, with screen y becoming
  // world z. {400, 700} against {500, 800} gives (-100, -100), so x and z are both about -0.707.
  // After the touch at {100, 100}, {100, 150} gives (0, 50), which is +z; against the old anchor
  // it would point left and down.
  const Step steps[] = {
      {true, {500, 800}, {0, 0, 1}},   // a touch starts the run, facing as before
      {false, {600, 800}, {1, 0, 0}},  // right on screen is +x
      {false, {500, 900}, {0, 0, 1}},  // up on screen is +z
      {false, {500, 800}, {0, 0, 1}},  // back at the centre: no change
      {false, {400, 700}, glm::normalize(Vector3(-1, 0, -1))},
      {true, {100, 100}, glm::normalize(Vector3(-1, 0, -1))},  // a new touch re-anchors...
      {false, {100, 150}, {0, 0, 1}},                          // ...so small drags from it steer
  };
  // Gives the first step a known facing, since a touch down is expected to keep the current
  // direction.
  d.ForceSetMoveDirection(Vector3(0, 0, 1));
  for (const Step& s : steps) {
    if (s.down)
      Hub::TapDown.Fire(s.pos);
    else
      Hub::TapHeld.Fire(s.pos);
    EXPECT_TRUE(d.IsMovementStarted());
    EXPECT_TRUE(Platform::VectorEquals(d.MovementDirection(), s.expected))
        << s.pos.x << "," << s.pos.y << " -> " << d.MovementDirection().x << "," << d.MovementDirection().z;
  }
  // Lifting the finger does not stop the dasher.
  Hub::TapUp.Fire(Vector2(100, 150));
  EXPECT_TRUE(d.IsMovementStarted());
}

TEST_F(PlayerControlTest, DisabledControlNeitherStartsNorSteersButRemembersTheTouch) {
  Dasher& d = Spawn(true, Vector3(0.f), 3);  // before the game starts
  d.ForceSetMoveDirection(Vector3(0, 0, 1));
  Hub::TapDown.Fire(Vector2(500, 800));
  Hub::TapHeld.Fire(Vector2(600, 800));
  EXPECT_FALSE(d.IsMovementStarted());
  EXPECT_TRUE(Platform::VectorEquals(d.MovementDirection(), Vector3(0, 0, 1)));
  // The anchor is recorded even while control is off; only starting and steering are held back.
  EXPECT_EQ(d._selfPlayer->StartTapPos(), Vector2(500, 800));
}

TEST_F(PlayerControlTest, TapPanelTurnsPointerEventsIntoTaps) {
  Widget(Content::DasherTemplateNames::TapPanel);
  std::vector<std::string> log;
  auto& counter = Make("Log");
  // AddTo ties each subscription to the Log object. The handlers capture the test's locals by
  // reference, so they must not run after the test body ends.
  Hub::TapDown.Subscribe([&](Vector2) { log.push_back("down"); }).AddTo(counter);
  Hub::TapHeld.Subscribe([&](Vector2 p) { log.push_back("held " + std::to_string(int(p.x))); }).AddTo(counter);
  Hub::TapUp.Subscribe([&](Vector2) { log.push_back("up"); }).AddTo(counter);
  Frames(1);

  // Down and up in one frame: no held.
  Platform::Input::InjectPointerDown(0, {200, 300});
  Platform::Input::InjectPointerUp(0, {200, 300});
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
  log.clear();

  // Held from the frame after the down, once per frame, at the current position.
  Platform::Input::InjectPointerDown(0, {200, 300});
  Frames(1);
  Platform::Input::InjectPointerMove(0, {250, 300});
  Frames(1);
  Frames(1);
  Platform::Input::InjectPointerUp(0, {250, 300});
  Frames(2);
  // Stops the test before front() and back(), which are undefined on an empty vector.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.front(), "down");
  EXPECT_EQ(log.back(), "up");
  // The down takes the first frame, the two frames after the move report 250 once each, and the
  // release then ends the stream without another held.
  EXPECT_EQ(std::count(log.begin(), log.end(), "held 250"), 2);
}

TEST_F(PlayerControlTest, SecondFingerReplacesTheFirstAndItsReleaseEndsTheStream) {
  Widget(Content::DasherTemplateNames::TapPanel);
  int held = 0, ups = 0;
  auto& counter = Make("Log");
  Hub::TapHeld.Subscribe([&](Vector2) { ++held; }).AddTo(counter);
  Hub::TapUp.Subscribe([&](Vector2) { ++ups; }).AddTo(counter);
  Frames(1);
  Platform::Input::InjectPointerDown(0, {100, 100});
  Frames(2);
  Platform::Input::InjectPointerDown(1, {300, 300});
  Frames(2);
  Platform::Input::InjectPointerUp(1, {300, 300});
  Frames(1);
  // Read after the frame that handles the second finger's release, so the three frames that follow
  // would expose a held signal still sent for the first finger.
  int heldAtRelease = held;
  Frames(3);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(held, heldAtRelease);  // the first finger is still down, but silent
}

TEST_F(PlayerControlTest, JoystickHandleSitsExactlyAtMaxRadius) {
  Platform::GameObject& go = Widget(Content::DasherTemplateNames::Joystick);
  auto* joystick = go.GetComponent<UI::JoystickInputs::JoystickUI>();
  ASSERT_NE(joystick, nullptr);
  Frames(1);
  EXPECT_FALSE(joystick->_rootGO->activeSelf());
  Hub::TapDown.Fire(Vector2(270, 480));
  EXPECT_TRUE(joystick->_rootGO->activeSelf());
  // A tap exactly on the centre leaves the handle there.
  EXPECT_LT(glm::length(Vector2(joystick->_handleRoot->localPosition())), 1e-3f);
  // Only the direction of a drag matters, not its length. {271, 480} is one unit right of the
  // centre and puts the handle at (_maxRadius, 0), while the much longer drag to {100, 100} puts
  // it at the same distance. A zero offset has no direction, which is why the tap on the centre is
  // checked separately.
  const Vector2 drags[] = {{271, 480}, {270, 700}, {100, 100}, {539, 959}, {275, 483}};
  for (Vector2 p : drags) {
    Hub::TapHeld.Fire(p);
    Vector3 local = joystick->_handleRoot->localPosition();
    EXPECT_NEAR(glm::length(Vector2(local)), joystick->_maxRadius, 1e-3f) << p.x << "," << p.y;
    Vector2 dir = glm::normalize(p - Vector2(270, 480));
    // Both vectors have unit length, so a dot product near 1 means the handle points along the
    // drag.
    EXPECT_NEAR(glm::dot(glm::normalize(Vector2(local)), dir), 1.f, 1e-4f);
  }
  Hub::TapUp.Fire(Vector2(100, 100));
  EXPECT_FALSE(joystick->_rootGO->activeSelf());
}

}  // namespace
