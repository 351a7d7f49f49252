/*
 * Checks how the follow camera, the fog and the world bend react to the game's signals. The
 * fixture builds one rig that holds the camera parts and the bend controller, and keeps pointers
 * to them. The tests about the player spawn a dasher, fire the hub's signals by hand and then read
 * the rig, either at once or after a number of frames. That difference matters: a check with no
 * frame before it requires the signal's own handler to have done the work. The last test needs no
 * player and places a decoration on the surface bent around the origin.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "camera/CurvedWorldSetup.h"
#include "camera/PlayerCameraFollow.h"
#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "platform/bend/WorldBendController.h"
#include "platform/camera/CameraTransposer.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/WorldBend.h"
#include "presentation/TransformDynamicPosition.h"
#include "support/DasherWorld.h"

using Platform::Vector3;

namespace {

// A camera rig, the follow component and the curved-world pieces, built like
// the game scene builds them (fields set before the components wake).
class CameraFollowTest : public TestSupport::DasherWorld {
 protected:
  CameraFollowTest() {
    // The builder writes into this fixture's pointers, so the template may be instantiated only
    // while the fixture lives.
    const Platform::Template& rig =
        Platform::TemplateLibrary::Register("test-camera-rig", [this](Platform::GameObject& root) {
          transposer = &root.AddComponent<Platform::CameraTransposer>();
          // Height and depth differ from the lobby's 13 and -11, so a test can see them replaced,
          // while the 2 sideways must survive.
          transposer->followOffset = {2.f, 5.f, -5.f};
          vcam = &root.AddComponent<Platform::VirtualCamera>();
          bend = &root.AddComponent<Platform::WorldBendController>();
          bend->strength = 0.01f;
          root.AddComponent<Presentation::CurvedWorldSetup>()._worldController = bend;
          follow = &root.AddComponent<Presentation::PlayerCameraFollow>();
          follow->_vcam = vcam;
          follow->_vcamTransporter = transposer;
          // Flat curves give the same target for a mass anywhere from 0 to 100, so the expected
          // offsets don't depend on what the player weighs. With 33 and -44 the camera ends
          // exactly 55 units back.
          follow->_normalYToTargetsMass = Platform::AnimationCurve::Constant(0.f, 100.f, 33.f);
          follow->_normalZToTargetsMass = Platform::AnimationCurve::Constant(0.f, 100.f, -44.f);
        });
    scene().Instantiate(rig);
  }

  // Filled while the rig is instantiated; the components belong to the rig's object, not to the
  // fixture.
  Platform::CameraTransposer* transposer = nullptr;
  Platform::VirtualCamera* vcam = nullptr;
  Platform::WorldBendController* bend = nullptr;
  Presentation::PlayerCameraFollow* follow = nullptr;
};

TEST_F(CameraFollowTest, LobbyDistanceThenFivePercentPerFrameTowardsTheCurves) {
  // The lobby's height and depth apply at once; the sideways part is kept.
  EXPECT_EQ(transposer->followOffset, Vector3(2.f, 13.f, -11.f));
  auto& player = Spawn(true, {0, 0, 0}, 20);
  Data::Hub::DasherSpawned.Fire(&player);
  Frames(5);
  EXPECT_EQ(transposer->followOffset, Vector3(2.f, 13.f, -11.f)) << "no change in the lobby";
  Data::Hub::GameStarted.Fire();
  Frames(1);
  // One frame closes a twentieth of the gap: 13 to 14 in height, -11 to -12.65 in depth.
  EXPECT_NEAR(transposer->followOffset.y, 13.f + (33.f - 13.f) * 0.05f, 1e-4f);
  EXPECT_NEAR(transposer->followOffset.z, -11.f + (-44.f + 11.f) * 0.05f, 1e-4f);
  // After 201 frames 0.95^201 of the 20 unit gap is left, under 0.001, well within the tolerance.
  Frames(200);
  EXPECT_NEAR(transposer->followOffset.y, 33.f, 0.01f);
  // No frame runs before the check: the way back to the lobby is a jump, not an easing.
  Data::Hub::RequestLobbyTransition.Fire();
  EXPECT_EQ(transposer->followOffset, Vector3(2.f, 13.f, -11.f));
}

TEST_F(CameraFollowTest, TheFogMovesOutWithTheCameraSoATallPlayersWorldStaysClear) {
  auto& player = Spawn(true, {0, 0, 0}, 20);
  Data::Hub::DasherSpawned.Fire(&player);
  Frames(1);
  const float lobby = std::sqrt(13.f * 13.f + 11.f * 11.f);
  EXPECT_NEAR(Platform::RenderSettings::fogStartDistance(), follow->_fogStartInLobby, 1e-3f);
  Data::Hub::GameStarted.Fire();
  Frames(300);  // at the curves' (33, -44): 55 units back
  const float back = std::sqrt(33.f * 33.f + 44.f * 44.f);
  // The fog shifts by the camera's extra distance, 55 - 17.03 = 37.97 units, and its start and end
  // shift alike.
  EXPECT_NEAR(Platform::RenderSettings::fogStartDistance(), follow->_fogStartInLobby + back - lobby, 0.05f);
  EXPECT_NEAR(Platform::RenderSettings::fogEndDistance(), follow->_fogEndInLobby + back - lobby, 0.05f);
  EXPECT_GT(Platform::RenderSettings::fogStartDistance(), back + 5.f) << "the ground about the player is clear";
  Data::Hub::RequestLobbyTransition.Fire();
  EXPECT_NEAR(Platform::RenderSettings::fogStartDistance(), follow->_fogStartInLobby, 1e-3f) << "back in the lobby";
}

TEST_F(CameraFollowTest, TrackingPutsTheCameraAtTheOffsetAndATeleportMovesItAlong) {
  auto& player = Spawn(true, {3, 0, 4}, 5);
  Data::Hub::DasherSpawned.Fire(&player);
  EXPECT_EQ(vcam->Follow(), &player.transform());
  const Vector3 start = vcam->transform().position();
  EXPECT_NEAR(glm::length(start - (Vector3(3, 0, 4) + transposer->followOffset)), 0.f, 1e-4f);

  // The signal must fire while the player still stands at the old place, so that the camera's
  // vector to it can be kept across the jump of -30 in x.
  Data::Hub::BeforeDasherTeleported.Fire(&player);
  player.transform().SetPosition({-27.f, 0.f, 4.f});
  Data::Hub::AfterDasherTeleported.Fire(&player);
  EXPECT_NEAR(glm::length(vcam->transform().position() - (start + Vector3(-30, 0, 0))), 0.f, 1e-4f)
      << "same vector, same frame";

  // A bot's teleport changes nothing here.
  auto& bot = Spawn(false, {10, 0, 10}, 5);
  const Vector3 before = vcam->transform().position();
  Data::Hub::BeforeDasherTeleported.Fire(&bot);
  // The bot jumps by the same -30, so a camera that wrongly followed it would visibly move.
  bot.transform().SetPosition({-20.f, 0.f, 10.f});
  Data::Hub::AfterDasherTeleported.Fire(&bot);
  EXPECT_EQ(vcam->transform().position(), before);
}

TEST_F(CameraFollowTest, TheBendFollowsThePlayerAndItsFormulaMatchesTheShader) {
  EXPECT_EQ(bend->PivotPosition(), Vector3(0.f));
  auto& player = Spawn(true, {6, 0, -2}, 5);
  Data::Hub::DasherSpawned.Fire(&player);
  EXPECT_EQ(bend->BendPivotPoint(), &player.transform());
  EXPECT_EQ(Platform::WorldBend::Current().pivot, Vector3(6, 0, -2));
  // The CPU image of a point is the shader's: a drop with the squared distance.
  const Vector3 far{16, 1, -2};
  // The point is 10 units from the pivot in x and 0 in z, so it drops by 0.01 * 100 = 1, from
  // height 1 to 0.
  EXPECT_NEAR(bend->TransformPosition(far).y, 1.f - 0.01f * 100.f, 1e-5f);
  Data::Hub::DasherRemoved.Fire(&player);
  EXPECT_EQ(bend->BendPivotPoint(), nullptr);
}

TEST_F(CameraFollowTest, DecorationStaysOnTheBentSurfaceAtItsOffset) {
  auto& parent = Make("parent");
  parent.transform().SetPosition({10, 0, 0});
  const Platform::Template& deco = Platform::TemplateLibrary::Register("test-deco", [&](Platform::GameObject& root) {
    auto& t = root.AddComponent<Presentation::TransformDynamicPosition>();
    t._parent = &parent.transform();
    t._offset = {0, 2, 0};
    t._recalculateRotation = true;
  });
  auto& go = scene().Instantiate(deco);  // finds the controller by its tag
  Frames(1);
  // The pivot is still the origin, as no player was announced: 10 units out the surface is 1
  // lower, which leaves the offset's 2 at height 1.
  EXPECT_NEAR(go.transform().position().y, 2.f - 0.01f * 100.f, 1e-4f);
  // Upright on the curve: its up is the bent surface's normal there, which
  // leans away from the pivot (slope -2 * 0.01 * 10 = -0.2).
  const Vector3 normal = glm::normalize(Vector3(0.2f, 1.f, 0.f));
  EXPECT_NEAR(glm::length(go.transform().up() - normal), 0.f, 0.01f);
}

}  // namespace
