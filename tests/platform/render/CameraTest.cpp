#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "RenderFixture.h"
#include "platform/app/Screen.h"

using namespace Platform;

namespace {

class CameraTest : public RenderFixture {};

struct Pose {
  Vector3 position;
  Vector3 lookAt;
  float fov;
  int width, height;
};

const Pose kPoses[] = {
    {{0.f, 10.f, -10.f}, {0.f, 0.f, 3.f}, 50.f, 540, 960},
    {{3.f, 2.f, 5.f}, {-4.f, 0.5f, 20.f}, 70.f, 960, 540},
    {{-20.f, 30.f, 0.f}, {0.f, 0.f, 0.f}, 30.f, 800, 800},
};

// Offsets in the camera's frame: right, up, forward.
const Vector3 kPoints[] = {{0.f, 0.f, 3.f}, {1.5f, 0.7f, 6.f}, {-2.f, 3.f, 9.f}, {0.3f, -0.2f, 40.f}};

}  // namespace

TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
  for (const Pose& pose : kPoses) {
    Screen::SetSize(pose.width, pose.height);
    Camera& cam = MakeCamera(pose.position, pose.lookAt);
    cam.SetFieldOfView(pose.fov);
    for (const Vector3& offset : kPoints) {
      const Transform& t = cam.transform();
      const Vector3 p = t.position() + t.right() * offset.x + t.up() * offset.y + t.forward() * offset.z;
      const Vector3 s = cam.WorldToScreenPoint(p);
      EXPECT_NEAR(s.z, offset.z, 1e-3f);
      // The screen point at its depth is the world point again.
      EXPECT_TRUE(glm::length(cam.ScreenToWorldPoint(s) - p) < 1e-3f) << "fov " << pose.fov;
      // The ray through the screen point passes through the world point.
      const Ray ray = cam.ScreenPointToRay(Vector2(s.x, s.y));
      const Vector3 toPoint = p - ray.origin;
      const float along = glm::dot(toPoint, ray.direction);
      EXPECT_GT(along, 0.f);
      EXPECT_LT(glm::length(toPoint - ray.direction * along), 1e-3f);
      // And the ray's points project back onto the same pixel.
      const Vector3 back = cam.WorldToScreenPoint(ray.GetPoint(along * 0.5f));
      EXPECT_NEAR(back.x, s.x, 0.05f);
      EXPECT_NEAR(back.y, s.y, 0.05f);
    }
    Scene::Destroy(&cam.gameObject());
    Frames(1);
  }
}

TEST_F(CameraTest, ScreenOriginIsBottomLeftAndDepthIsTheForwardDistance) {
  Camera& cam = MakeCamera({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
  const Vector3 centre = cam.WorldToScreenPoint({0.f, 0.f, 7.f});
  EXPECT_NEAR(centre.x, 270.f, 1e-3f);
  EXPECT_NEAR(centre.y, 480.f, 1e-3f);
  EXPECT_NEAR(centre.z, 7.f, 1e-4f);
  const Vector3 upRight = cam.WorldToScreenPoint({1.f, 1.f, 7.f});
  EXPECT_GT(upRight.x, centre.x);                              // world right is screen right
  EXPECT_GT(upRight.y, centre.y);                              // world up is towards the top, larger y
  EXPECT_LT(cam.WorldToScreenPoint({0.f, 0.f, -3.f}).z, 0.f);  // behind the camera
  // The top edge of the screen is half the field of view up.
  const float t = std::tan(30.f * Mathf::Deg2Rad);
  EXPECT_NEAR(cam.WorldToScreenPoint({0.f, 10.f * t, 10.f}).y, 960.f, 0.01f);
  // The ray through the bottom-left corner leans left and down.
  const Ray corner = cam.ScreenPointToRay(Vector2(0.f, 0.f));
  EXPECT_LT(corner.direction.x, 0.f);
  EXPECT_LT(corner.direction.y, 0.f);
  EXPECT_NEAR(glm::length(corner.direction), 1.f, 1e-5f);
  EXPECT_NEAR(glm::dot(corner.origin, Vec3::forward), cam.nearClipPlane(), 1e-4f);
}

TEST_F(CameraTest, MainPrefersTheTaggedCamera) {
  GameObject& plain = Make("Plain");
  Camera& first = plain.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &first);
  Camera& tagged = MakeCamera({0.f, 1.f, 0.f}, {0.f, 0.f, 5.f});
  EXPECT_EQ(Camera::main(), &tagged);
  tagged.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &first);
  plain.SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

// The matrices are kept between calls: each thing they are made of, changed
// on its own (the camera's parent moving it too), makes them anew, the same to
// the bit as made from scratch; a call with nothing changed returns the same.
TEST_F(CameraTest, KeptMatricesFollowEveryChangeOfWhatTheyAreMadeOf) {
  Screen::SetSize(540, 960);
  GameObject& rig = Make("rig");
  Camera& cam = MakeCamera({1.f, 8.f, -6.f}, {0.f, 0.f, 4.f});
  cam.transform().SetParent(&rig.transform(), true);
  struct Change {
    const char* name;
    void (*apply)(Camera& cam, GameObject& rig);
  };
  const Change changes[] = {
      {"nothing", [](Camera&, GameObject&) {}},
      {"moved",
       [](Camera& c, GameObject&) {
         c.transform().Translate({0.5f, 0.f, 0.25f});
       }},
      {"moved a hair",
       [](Camera& c, GameObject&) {
         const Vector3 p = c.transform().position();
         c.transform().SetPosition({std::nextafter(p.x, 10.f), p.y, p.z});
       }},
      {"turned",
       [](Camera& c, GameObject&) {
         c.transform().Rotate({0.f, 4.f, 0.f});
       }},
      {"its parent moved",
       [](Camera&, GameObject& r) {
         r.transform().Translate({0.f, 0.f, 3.f});
       }},
      {"its parent turned",
       [](Camera&, GameObject& r) {
         r.transform().Rotate({0.f, -10.f, 0.f});
       }},
      {"a wider view", [](Camera& c, GameObject&) { c.SetFieldOfView(75.f); }},
      {"other clip planes", [](Camera& c, GameObject&) { c.SetClipPlanes(0.5f, 300.f); }},
      {"a landscape screen", [](Camera&, GameObject&) { Screen::SetSize(960, 540); }},
  };
  const Vector3 point(0.7f, 0.2f, 9.f);
  for (const Change& change : changes) {
    (void)cam.WorldToScreenPoint(point);  // the matrices as they were, kept
    change.apply(cam, rig);
    const Transform& t = cam.transform();
    glm::mat4 pose = glm::mat4_cast(t.rotation());
    pose[3] = Vector4(t.position(), 1.f);
    const glm::mat4 view = glm::inverse(pose);
    EXPECT_EQ(cam.worldToCameraMatrix(), view) << change.name;
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    EXPECT_EQ(cam.projectionMatrix(), glm::perspectiveLH_NO(cam.fieldOfView() * Mathf::Deg2Rad, aspect,
                                                            cam.nearClipPlane(), cam.farClipPlane()))
        << change.name;
    const Vector4 clip = cam.projectionMatrix() * (view * Vector4(point, 1.f));
    const Vector3 s = cam.WorldToScreenPoint(point);
    EXPECT_EQ(s.x, (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(Screen::width())) << change.name;
  }
  Screen::SetSize(540, 960);
}
