/*
 * Looks assets up in an explicitly set root, the source tree and the build tree, and checks what a
 * miss gives.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/app/AssetLocator.h"
#include "support/PrivateFolder.h"

namespace {

TEST(AssetLocatorTest, ExplicitRootFirstThenTheTrees) {
  namespace fs = std::filesystem;
  fs::path root = TestSupport::PrivateFolder() / "asset-root";
  fs::create_directories(root / "effects");
  std::ofstream(root / "effects" / "mine.json") << "{}";
  Platform::AssetLocator::SetRoot(root.string());
  EXPECT_EQ(Platform::AssetLocator::Find("effects/mine.json"), (root / "effects" / "mine.json").string());
  // Not under the root: found in the source tree.
  EXPECT_EQ(Platform::AssetLocator::Find("effects.json"), std::string(DASHERS_SOURCE_DIR) + "/assets/effects.json");
  // Generated data lives in the build tree.
  EXPECT_NE(Platform::AssetLocator::Find("levels/nav_test_arena.navgraph"), "");
  // On a miss Find returns an empty string, while Resolve still returns a path under the source
  // tree's assets.
  EXPECT_EQ(Platform::AssetLocator::Find("no/such/file.json"), "");
  EXPECT_EQ(Platform::AssetLocator::Resolve("no/such/file.json"),
            std::string(DASHERS_SOURCE_DIR) + "/assets/no/such/file.json");
  // The root is static state, so it is cleared here; later tests would otherwise search a deleted
  // folder.
  Platform::AssetLocator::SetRoot("");
  fs::remove_all(root);
}

}  // namespace
