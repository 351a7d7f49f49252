/*
 * Checks the static Teleporter::Destination over a table of modes: the root's offset from the
 * entry teleporter is added to the opposite one, with x, z, both or neither negated first.
 */
#include <gtest/gtest.h>

#include "closed_space/Teleporter.h"
#include "platform/core/Math.h"

using ClosedSpace::Teleporter;
using Mode = ClosedSpace::Teleporter::InvertCoordiantes;
using Platform::Vector3;

TEST(TeleporterTest, DestinationMirrorsTheOffsetAsTheModeSays) {
  const Vector3 teleporter(20.f, 0.f, 0.f), opposite(-20.f, 0.f, 0.f);
  struct Case {
    Mode mode;
    Vector3 root, expected;
  };
  // The offset is (19.5, y, 3) - (20, 0, 0) = (-0.5, y, 3). OnlyX negates x, giving -20 + 0.5 =
  // -19.5; None keeps it, giving -20.5. BothXAndY negates x and z, not the height.
  const Case cases[] = {
      {Mode::OnlyX, {19.5f, 0.f, 3.f}, {-19.5f, 0.f, 3.f}},
      {Mode::None, {19.5f, 0.f, 3.f}, {-20.5f, 0.f, 3.f}},
      {Mode::BothXAndY, {19.5f, 0.f, 3.f}, {-19.5f, 0.f, -3.f}},
      {Mode::OnlyZ, {19.5f, 0.f, 3.f}, {-20.5f, 0.f, -3.f}},
      // The height is carried over unchanged in every mode.
      {Mode::OnlyX, {19.5f, 2.5f, 3.f}, {-19.5f, 2.5f, 3.f}},
      {Mode::None, {19.5f, -1.f, 3.f}, {-20.5f, -1.f, 3.f}},
      {Mode::BothXAndY, {19.5f, 7.f, 3.f}, {-19.5f, 7.f, -3.f}},
      {Mode::OnlyZ, {19.5f, 4.f, 3.f}, {-20.5f, 4.f, -3.f}},
  };
  for (const Case& c : cases) {
    Vector3 d = Teleporter::Destination(c.root, teleporter, opposite, c.mode);
    EXPECT_TRUE(Platform::VectorEquals(d, c.expected))
        << static_cast<int>(c.mode) << ": " << d.x << "," << d.y << "," << d.z;
  }
}
