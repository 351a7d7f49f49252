// Markers over a real match world: dashers from their templates, a camera
// looking straight down, and visibility worked out by the render service.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "dashers/Dasher.h"
#include "dashers/tower/Leader.h"
#include "framework/signals/Hub.h"
#include "levels/LevelObject.h"
#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/PlayerProfile.h"
#include "support/DasherWorld.h"
#include "ui/indicators/Indicator.h"
#include "ui/indicators/IndicatorParts.h"
#include "ui/indicators/IndicatorSystem.h"

namespace {

using Data::Hub;
using Platform::Vector2;
using Platform::Vector3;
using UI::Indicators::ArrowIndicator;
using UI::Indicators::Indicator;

// The limit is 45 plus 0.4 for each unit of mass, and the limit itself still counts as near: at
// mass 50 a distance of 65 passes and 65.1 fails. At mass 0 only the base of 45 is left, so 45
// passes and 45.1 fails.
TEST(IndicatorRules, LabelDistanceGrowsWithThePlayersMass) {
  struct Case {
    float distance;
    int mass;
    bool label;
  };
  const Case cases[] = {
      {65.f, 50, true},  // 45 + 0.4 * 50
      {65.1f, 50, false}, {45.f, 0, true}, {45.1f, 0, false}, {20.f, 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Indicator::NearEnough(c.distance, c.mass, 45.f), c.label) << c.distance << " at mass " << c.mass;
}

// The rectangle is centred on the origin, so a size of 1080 by 1920 reaches 540 to each side and
// 960 up and down. Both axes must be strictly within: (540, 0) fails on x alone, though its y is
// in the middle.
TEST(IndicatorRules, APointOnTheRectanglesBorderIsOutside) {
  const Vector2 size(1080.f, 1920.f);
  struct Case {
    Vector2 p;
    bool inside;
  };
  const Case cases[] = {
      {{0.f, 0.f}, true},    {{539.9f, 959.9f}, true}, {{540.f, 0.f}, false},      {{-540.f, 0.f}, false},
      {{0.f, 960.f}, false}, {{0.f, -960.f}, false},   {{-539.9f, -959.9f}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(Indicator::StrictlyInside(c.p, size), c.inside) << c.p.x << "," << c.p.y;
}

class IndicatorTest : public TestSupport::DasherWorld {
 protected:
  IndicatorTest() {
    // The engine is given the address of a member of this fixture, so the destructor has to take
    // the service out again before that member is destroyed.
    engine->AddService(&render);
    Platform::GameObject& cam = Make("Main Camera");
    cam.SetTag("MainCamera");
    camera = &cam.AddComponent<Platform::Camera>();
    camera->SetFieldOfView(60.f);
    // The far plane has to lie beyond the highest camera used here, 200 units above a figure, or
    // distance tests would be mixed up with clipping.
    camera->SetClipPlanes(0.3f, 400.f);
    cam.transform().SetRotation(Platform::Euler(90.f, 0.f, 0.f));  // straight down, screen up is world +z
  }
  ~IndicatorTest() override { engine->RemoveService(&render); }

  // The marker layer with `count` markers, built as the scene builds it.
  void Markers(int count) {
    // The canvas stays inactive while the references between the parts are filled in, so nothing
    // under it is switched on half wired. It is activated once the whole layer is complete.
    Platform::GameObject& canvasObject = Make("Canvas");
    canvasObject.SetActive(false);
    canvasObject.AddComponent<Platform::Canvas>();
    Platform::GameObject& layer = Make("Layer", &canvasObject.transform());
    auto& layerRect = layer.AddComponent<Platform::RectTransform>();
    // Anchors from 0 to 1 with no extra size make the layer fill the canvas. The marker areas
    // below are stretched the same way, so all of them cover the same rectangle.
    layerRect.SetAnchors(Vector2(0.f), Vector2(1.f));
    layerRect.SetSizeDelta(Vector2(0.f));
    system = &layer.AddComponent<UI::Indicators::IndicatorSystem>();
    for (int i = 0; i < count; ++i) {
      Platform::GameObject& go = Make("Indicator", &layer.transform());
      auto& area = go.AddComponent<Platform::RectTransform>();
      area.SetAnchors(Vector2(0.f), Vector2(1.f));
      area.SetSizeDelta(Vector2(0.f));
      auto& marker = go.AddComponent<Indicator>();
      marker._rectTransform = &area;
      Platform::GameObject& label = Make("Label", &go.transform());
      auto& labelRect = label.AddComponent<Platform::RectTransform>();
      auto& state = label.AddComponent<UI::Indicators::StateIndicator>();
      state._rectTransform = &labelRect;
      // Label and arrow both measure against the layer rather than their own marker, which lets a
      // test compare anchored positions taken from different markers.
      state._parentRect = &layerRect;
      state._sceneObject = &label;
      state._nameText = &label.AddComponent<Platform::Text>();
      Platform::GameObject& arrowGo = Make("Arrow", &go.transform());
      auto& arrowRect = arrowGo.AddComponent<Platform::RectTransform>();
      // Half of this size, 70, is the margin the arrow keeps from the layer's edge: 540 - 70 = 470
      // at the sides and 960 - 70 = 890 at top and bottom.
      arrowRect.SetSizeDelta(Vector2(140.f));
      auto& arrow = arrowGo.AddComponent<ArrowIndicator>();
      arrow._rectTransform = &arrowRect;
      arrow._parentRect = &layerRect;
      arrow._sceneObject = &arrowGo;
      // The pointer is a child of its own, so it can turn while the arrow's rectangle is only
      // moved.
      Platform::GameObject& pointer = Make("Pointer", &arrowGo.transform());
      arrow._arrow = &pointer.AddComponent<Platform::RectTransform>();
      marker._state = &state;
      marker._arrow = &arrow;
      markers.push_back(&marker);
      // The system and the fixture list the same markers in the same order; the fixture's list
      // holds plain pointers and is there for lookups.
      system->_indicators.push_back(&marker);
    }
    canvasObject.SetActive(true);
    Hub::LevelGenerationCompleted.Fire(0, nullptr);
  }
  // Markers are handed out on the spawn signal, not on creation, so Markers() has to run before
  // this. The signal is fired by hand once the dasher stands at its place with its mass.
  Dashers::Dasher& Spawned(bool player, const Vector3& at, int mass) {
    Dashers::Dasher& d = Spawn(player, at, mass);
    Hub::DasherSpawned.Fire(&d);
    return d;
  }
  Indicator* MarkerOf(const Dashers::Dasher& d) const {
    // A marker that was given back must not count, whatever target it still holds, so IsFree is
    // asked first. A dasher without a marker gives null, which callers must rule out before they
    // dereference the result.
    for (Indicator* m : markers)
      if (!m->IsFree && m->target() == &d) return m;
    return nullptr;
  }
  // The camera straight above a point, `height` over the figure of a dasher there.
  void CameraOver(const Dashers::Dasher& d, float height) {
    // Measured from the leader's figure and not from the dasher's own transform, so `height` is
    // exactly the distance from camera to figure. The camera does not follow: call this again if
    // the dasher moves.
    const Vector3 figure = d.Leader()->Position();
    camera->transform().SetPosition(figure + Vector3(0.f, height, 0.f));
  }

  Platform::RenderService render{std::make_unique<Platform::NullRenderBackend>()};
  Platform::Camera* camera = nullptr;
  // Null until Markers() has run.
  UI::Indicators::IndicatorSystem* system = nullptr;
  std::vector<Indicator*> markers;
};

TEST_F(IndicatorTest, AtMass50ALabelShowsUpTo65UnitsFromTheCameraAndAnArrowBeyond) {
  Markers(2);
  Spawned(true, {-12.f, 0.f, 0.f}, 50);
  // The bot's own mass would put the limit at 45 + 0.4 * 4 = 46.6 and turn both heights below into
  // arrows. A label at 64 therefore shows that the player's mass of 50 is what counts.
  Dashers::Dasher& bot = Spawned(false, {12.f, 0.f, 0.f}, 4);
  Indicator& marker = *MarkerOf(bot);
  // One unit to either side of the limit of 65. The same marker goes from label to arrow without a
  // new spawn, and exactly one of its two objects is active each time.
  for (float height : {64.f, 66.f}) {
    CameraOver(bot, height);
    Frames(3);
    EXPECT_EQ(marker.PlayerMass, 50);
    EXPECT_EQ(marker.showsLabel(), height < 65.f) << "camera " << height << " above the figure";
    EXPECT_EQ(marker._state->gameObject().activeSelf(), height < 65.f);
    EXPECT_EQ(marker._arrow->gameObject().activeSelf(), height > 65.f);
  }
}

TEST_F(IndicatorTest, ThePlayersOwnMarkerIsALabelWhereverThePlayerIs) {
  Markers(2);
  Dashers::Dasher& player = Spawned(true, {0.f, 0.f, 0.f}, 5);
  Dashers::Dasher& bot = Spawned(false, {30.f, 0.f, 0.f}, 5);
  // At mass 5 the limit is 45 + 0.4 * 5 = 47. The camera is about 202 units from the player, so
  // distance alone would deny the player a label too.
  CameraOver(bot, 200.f);  // far away, though over the bot
  Frames(3);
  EXPECT_TRUE(MarkerOf(player)->showsLabel());
  EXPECT_FALSE(MarkerOf(player)->_arrow->gameObject().activeSelf());
  EXPECT_FALSE(MarkerOf(bot)->showsLabel()) << "the bot is too far from the camera";
  EXPECT_EQ(MarkerOf(player)->_state->_nameText->text(), player.Name);
}

TEST_F(IndicatorTest, ARenameInTheLobbyReachesThePlayersLabelAndNoBots) {
  // The player's dasher is out before the lobby shows; the rename comes after.
  Markers(2);
  Dashers::Dasher& player = Spawned(true, {0.f, 0.f, 0.f}, 5);
  Dashers::Dasher& bot = Spawned(false, {4.f, 0.f, 0.f}, 5);
  // Kept as a copy, so the check at the end compares with the name from before the rename.
  const std::string botName = MarkerOf(bot)->_state->_nameText->text();
  CameraOver(player, 30.f);
  // These frames run under the old name first, so the new one has to replace a label that is
  // already in use.
  Frames(2);
  Profile::PlayerProfile::SetName("Zed");
  Frames(2);
  EXPECT_EQ(MarkerOf(player)->_state->_nameText->text(), "Zed");
  EXPECT_EQ(MarkerOf(bot)->_state->_nameText->text(), botName);
}

TEST_F(IndicatorTest, ALabelStandsAboveItsFiguresHeadNotOnIt) {
  Markers(2);
  Dashers::Dasher& player = Spawned(true, {0.f, 0.f, 0.f}, 5);
  Dashers::Dasher& bot = Spawned(false, {3.f, 0.f, 2.f}, 5);
  // Behind and above the player, looking down at it, as the game's camera does.
  const Vector3 figure = player.Leader()->Position();
  // The offset is about 17 units long, well inside the limit of 47 for mass 5, so both dashers are
  // sure of a label and only its height is in question.
  camera->transform().SetPosition(figure + Vector3(0.f, 13.f, -11.f));
  camera->transform().SetRotation(Platform::LookRotation(-Vector3(0.f, 13.f, -11.f), Vector3(0.f, 1.f, 0.f)));
  Frames(3);
  for (Dashers::Dasher* d : {&player, &bot}) {
    Indicator& marker = *MarkerOf(*d);
    ASSERT_TRUE(marker.showsLabel());
    const Vector3 head = d->Leader()->Position() + Vector3(0.f, 1.f, 0.f);  // a figure is one unit tall
    const Vector3 s = camera->WorldToScreenPoint(head);
    // The head goes from world to screen pixels and then into the layer's units, the space in
    // which the label's anchored position is given. Only then can the two heights be compared.
    const Vector2 headOnLayer = UI::Indicators::ScreenToRect(*marker._state->_parentRect, {s.x, s.y}, camera, true);
    // The label's rectangle grows up from its anchored point.
    EXPECT_GT(marker._state->_rectTransform->anchoredPosition().y, headOnLayer.y) << d->Name;
  }
}

TEST_F(IndicatorTest, DashersBeyondTheMarkersGetNoneUntilTheySpawnAgain) {
  // One marker fewer than the four dashers spawned below, so the last of them, d, goes without.
  Markers(3);
  Dashers::Dasher& a = Spawned(true, {0.f, 0.f, 0.f}, 5);
  Dashers::Dasher& b = Spawned(false, {5.f, 0.f, 0.f}, 5);
  Spawned(false, {-5.f, 0.f, 0.f}, 5);
  Dashers::Dasher& d = Spawned(false, {0.f, 0.f, 5.f}, 5);
  EXPECT_NE(MarkerOf(a), nullptr);
  EXPECT_EQ(MarkerOf(d), nullptr);
  // Taken before the removal, because MarkerOf skips free markers and could not find it
  // afterwards.
  Indicator* freed = MarkerOf(b);
  Hub::DasherRemoved.Fire(&b);
  EXPECT_TRUE(freed->IsFree);
  Frames(2);
  EXPECT_EQ(MarkerOf(d), nullptr) << "a freed marker is not handed to a dasher that already spawned";
  // The same dasher is announced again, no new one is made. b's marker is the only free one, so d
  // must receive exactly that.
  Hub::DasherSpawned.Fire(&d);
  EXPECT_EQ(MarkerOf(d), freed);
  // Cleanup gives back all the markers at once, with no removal signal for the dashers that still
  // hold them.
  Hub::Cleanup.Fire();
  for (Indicator* m : markers) EXPECT_TRUE(m->IsFree);
}

TEST_F(IndicatorTest, ATeleportedTargetIsReplacedInTheSameStep) {
  Markers(2);
  Dashers::Dasher& player = Spawned(true, {0.f, 0.f, 0.f}, 5);
  Dashers::Dasher& bot = Spawned(false, {4.f, 0.f, 0.f}, 5);
  CameraOver(player, 30.f);
  Frames(3);
  Indicator& marker = *MarkerOf(bot);
  // Without a label on screen the positions compared below would mean nothing, so the test stops
  // here.
  ASSERT_TRUE(marker.showsLabel());
  auto& label = *marker._state->_rectTransform;
  const Vector2 before = label.anchoredPosition();
  // World +z is up the screen. From 30 units above, half the view is 30 * tan 30° = 17.3 units
  // high and covers 960 layer units, so 6 units move the label by about 330, far more than the 20
  // asked for.
  bot.transform().SetPosition(bot.transform().position() + Vector3(0.f, 0.f, 6.f));
  // No Frames() call stands between the move and the reading of the label, so the signal itself
  // has to place it anew.
  Hub::AfterDasherTeleported.Fire(&bot);
  const Vector2 after = label.anchoredPosition();
  EXPECT_GT(after.y - before.y, 20.f) << "moved up the screen at once, without a step";
}

// Near an edge the bot the player sees is its copy across it: the marker
// labels that copy, on the screen beside the player, and sends no arrow
// towards the real dasher on the far side of the arena.
TEST_F(IndicatorTest, ABotAcrossTheEdgeIsMarkedWhereItsCopyStands) {
  Arena(40.f);
  Markers(2);
  Dashers::Dasher& player = Spawned(true, {-17.f, 0.f, 0.f}, 5);
  // 19 - 40 = -21, which is 4 units west of the player, while the real bot is 36 units east. The
  // view reaches less than 10 units to each side at this height, so only the copy is in it.
  Dashers::Dasher& bot = Spawned(false, {19.f, 0.f, 0.f}, 5);  // its copy stands at x = -21
  CameraOver(player, 30.f);
  Frames(3);
  Indicator& marker = *MarkerOf(bot);
  EXPECT_TRUE(marker.showsLabel());
  EXPECT_FALSE(marker._arrow->gameObject().activeSelf());
  EXPECT_LT(marker._state->_rectTransform->anchoredPosition().x,
            MarkerOf(player)->_state->_rectTransform->anchoredPosition().x)
      << "west of the player, where the copy is";
}

TEST_F(IndicatorTest, ArrowsKeepToTheEdgeAndAwayFromTheCentreAndPointFromThePlayer) {
  Markers(1);
  ArrowIndicator& arrow = *markers[0]->_arrow;
  // No dasher is spawned here, so the arrow is switched on and fed by hand.
  arrow._sceneObject->SetActive(true);
  Frames(1);
  // 540x960 pixels over a 1080x1920 layer: a pixel is two layer units.
  const Vector2 centre(Platform::Screen::width() * 0.5f, Platform::Screen::height() * 0.5f);
  arrow.Center = Vector2(0.f);
  struct Case {
    Vector2 pixelsFromCentre;
    Vector2 local;
    float degrees;
  };
  // Angles count anticlockwise from straight up and are taken from the final, clamped point. In
  // the last case y is cut from -4000 to -890 while x stays at -200, and atan(200 / 890) gives the
  // 12.67 degrees; the unclamped point would give about 2.9.
  const Case cases[] = {
      {{3.f, 4.f}, {120.f, 160.f}, -36.87f},  // (6, 8) pushed out to distance 200
      {{0.f, 0.f}, {0.f, 0.f}, 0.f},          // exactly the centre: stays
      {{0.f, 150.f}, {0.f, 300.f}, 0.f},      // already far enough
      {{2000.f, 0.f}, {470.f, 0.f}, -90.f},   // clamped: 540 - 70
      {{-100.f, -2000.f}, {-200.f, -890.f}, 180.f - 12.67f},
  };
  for (const Case& c : cases) {
    arrow.UpdateState(centre + c.pixelsFromCentre, 7);
    EXPECT_NEAR(arrow.localPoint().x, c.local.x, 0.05f) << c.pixelsFromCentre.x << "," << c.pixelsFromCentre.y;
    EXPECT_NEAR(arrow.localPoint().y, c.local.y, 0.05f) << c.pixelsFromCentre.x << "," << c.pixelsFromCentre.y;
    // The computed point has to reach the rectangle as well, not just the arrow's own record of
    // it.
    EXPECT_NEAR(arrow._rectTransform->anchoredPosition().x, c.local.x, 0.05f);
    const float z = Platform::EulerAngles(arrow._arrow->transform().localRotation()).z;
    // The engine may report -36.87 as 323.13. The remainder drops whole turns from the difference,
    // so both readings compare as equal.
    const float wrapped = std::remainder(z - c.degrees, 360.f);
    EXPECT_NEAR(wrapped, 0.f, 0.1f) << "angle " << z << " for " << c.pixelsFromCentre.x << "," << c.pixelsFromCentre.y;
  }
}

}  // namespace
