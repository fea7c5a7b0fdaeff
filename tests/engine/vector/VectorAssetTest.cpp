/*
 * Loads SVG files through the engine's resource system from a scratch assets tree in the temp
 * directory. The assets root is shared by the whole process, so the test points it at that tree
 * first and puts the earlier root back before deleting the files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "engine/vector/VectorAsset.h"

using namespace engine;

TEST(VectorAsset, LoadsThroughResourcesAndRefusesBrokenFiles) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("vector_asset_" + std::to_string(::getpid()));
  fs::create_directories(root / "Resources" / "SVG" / "Art");
  std::ofstream(root / "Resources" / "SVG" / "Art" / "ele3_a0.svg")
      << R"(<svg viewBox="0 0 100 100"><rect id="r" width="100" height="50" fill="#f00"/></svg>)";
  // The g element is never closed, so this is not well-formed XML and loading it has to yield
  // null, the same answer as for a missing file.
  std::ofstream(root / "Resources" / "SVG" / "Art" / "broken.svg") << "<svg><g></svg>";
  fs::path previous = Resources::AssetsRoot();
  Resources::SetAssetsRoot(root);
  RegisterVectorAssets();

  auto asset = Resources::Load<VectorPictureAsset>("SVG/Art/ele3_a0");
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->name(), "ele3_a0");
  ASSERT_EQ(asset->picture().shapes.size(), 1u);
  EXPECT_NEAR(asset->Local().shapes[0].Area(), 0.5f, 1e-5);  // 100x50 pixels at 100 per unit
  EXPECT_EQ(Resources::Load<VectorPictureAsset>("SVG/Art/ele3_a0.svg"), asset);  // cached, extension ignored

  Log::SetEnabled(false);
  EXPECT_FALSE(Resources::Load<VectorPictureAsset>("SVG/Art/broken"));
  EXPECT_FALSE(Resources::Load<VectorPictureAsset>("SVG/Art/missing"));
  Log::SetEnabled(true);

  Resources::SetAssetsRoot(previous);
  fs::remove_all(root);
}
