// The heightmap: a canyon deep enough for the aircraft, whose rows wrap without a
// seam (heights repeat every 255 rows) and whose strip edge meets the next row;
// its texture's floor lies on its floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "render/jpeg_texture.h"
#include "tests/datagen/data_folder.h"

namespace {

constexpr int kColumns = 32;
constexpr int kRows = 256;
constexpr int kCameraSample = 70;   // height -7, the landscape camera's

// Largest change of a sample between two rows, over all columns.
int rowStep(const std::vector<uint8_t>& h, int a, int b) {
  int worst = 0;
  for (int c = 0; c < kColumns; ++c) worst = std::max(worst, std::abs(h[a * kColumns + c] - h[b * kColumns + c]));
  return worst;
}

}  // namespace

TEST_F(DataFolder, HeightmapWrapsAfterRow254WithoutASeam) {
  std::vector<uint8_t> h = datagen_test::readFile(path("heightmap.raw"));
  ASSERT_EQ(h.size(), 8192u);
  // Row 255 is only drawn as the far edge of row 254, where row 0 follows next.
  for (int c = 0; c < kColumns; ++c) EXPECT_EQ(h[255 * kColumns + c], h[c]) << "column " << c;
  int steepest = 0;
  for (int r = 0; r + 1 < 255; ++r) steepest = std::max(steepest, rowStep(h, r, r + 1));
  EXPECT_LE(rowStep(h, 254, 0), steepest) << "the wrap is rougher than any other row step";
  EXPECT_LE(steepest, 24) << "rows change too abruptly";
}

TEST_F(DataFolder, HeightmapIsACanyonBelowTheCamera) {
  std::vector<uint8_t> h = datagen_test::readFile(path("heightmap.raw"));
  ASSERT_EQ(h.size(), 8192u);
  for (int r = 0; r < kRows; ++r) {
    const uint8_t* row = &h[r * kColumns];
    // The floor under the camera (x = 0 is column 16) lies far below height -7.
    int deepest = *std::max_element(row + 13, row + 20);
    EXPECT_GE(row[16], 2 * kCameraSample) << "row " << r;
    EXPECT_GE(deepest, 150) << "row " << r;
    // Both sides rise above the camera.
    EXPECT_LT(row[0], kCameraSample) << "row " << r;
    EXPECT_LT(row[31], kCameraSample) << "row " << r;
    // The strip's right edge reads column 0 of the next row: it must not tear.
    if (r < 255) {
      EXPECT_LE(std::abs(row[31] - h[(r + 1) * kColumns]), 20) << "row " << r;
    }
  }
}

TEST_F(DataFolder, TerrainTextureFloorLiesOnTheHeightmapFloor) {
  std::vector<uint8_t> h = datagen_test::readFile(path("heightmap.raw"));
  ASSERT_EQ(h.size(), 8192u);
  render::RgbImage texture;
  ASSERT_EQ(render::readJpeg(path("heightmap_texture2.jpg").c_str(), texture).fault,
            render::JpegFault::kNone);
  ASSERT_EQ(texture.width, 8 * kColumns) << "eight pixel columns per terrain column";
  // Texture row i covers terrain row i (below the 255 rows where heights and texture agree).
  for (int r = 0; r < 255; ++r) {
    // Middle of the floor: the mean column of the samples deeper than the camera by far.
    double sum = 0;
    int count = 0;
    for (int c = 0; c < kColumns; ++c)
      if (h[r * kColumns + c] >= 150) sum += c, ++count;
    ASSERT_GT(count, 0) << "row " << r;
    // The floor's guide line: the most cyan pixel of the row.
    int best = 0, bestX = 0;
    for (int x = 0; x < texture.width; ++x) {
      const uint8_t* p = &texture.pixels[r * texture.rowBytes + x * 3];
      int cyan = p[1] + p[2] - 2 * p[0];
      if (cyan > best) best = cyan, bestX = x;
    }
    EXPECT_NEAR((bestX + 0.5) / 8.0, sum / count, 1.5) << "row " << r;
  }
}
