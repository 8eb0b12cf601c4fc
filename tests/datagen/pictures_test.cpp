// Every picture decodes through the demo's own JPEG loader as colour, at a size
// the texture upload takes; added pictures are black where they must add nothing;
// tiling pictures have no seam at their edges.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "render/jpeg_texture.h"
#include "tests/datagen/data_folder.h"

namespace {

enum Shape { kSquarePowerOfTwo, kFourByThree };

struct PictureCase {
  const char* file;
  Shape shape;
  bool blackBorder;   // added on top of a picture: its edges must add nothing
};

const PictureCase kPictures[] = {
    {"overlay1.jpg", kSquarePowerOfTwo, false},  {"tex.jpg", kSquarePowerOfTwo, false},
    {"blink.jpg", kSquarePowerOfTwo, true},      {"particle.jpg", kSquarePowerOfTwo, true},
    {"heightmap_texture2.jpg", kSquarePowerOfTwo, false},
    {"lennokki-lightmap.jpg", kSquarePowerOfTwo, false},
    {"rinkula-colors.jpg", kSquarePowerOfTwo, false},
    {"murvo.jpg", kSquarePowerOfTwo, false},     {"halvetri.jpg", kSquarePowerOfTwo, false},
    {"pomeru.jpg", kSquarePowerOfTwo, false},    {"trelbik.jpg", kSquarePowerOfTwo, false},
    {"zub.jpg", kSquarePowerOfTwo, false},       {"wek.jpg", kSquarePowerOfTwo, false},
    {"zentrivo.jpg", kFourByThree, true},        {"credits.jpg", kFourByThree, true},
};

// Brightest channel value along the picture's outer frame of pixels.
int brightestEdge(const render::RgbImage& image) {
  int brightest = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (x != 0 && y != 0 && x != image.width - 1 && y != image.height - 1) continue;
      for (int c = 0; c < 3; ++c) brightest = std::max<int>(brightest, image.pixels[y * image.rowBytes + x * 3 + c]);
    }
  return brightest;
}

// Mean absolute difference between two pixel columns (or rows when `rows`).
double lineDifference(const render::RgbImage& image, int a, int b, bool rows) {
  double sum = 0;
  int length = rows ? image.width : image.height;
  for (int i = 0; i < length; ++i)
    for (int c = 0; c < 3; ++c) {
      int pa = rows ? image.pixels[a * image.rowBytes + i * 3 + c] : image.pixels[i * image.rowBytes + a * 3 + c];
      int pb = rows ? image.pixels[b * image.rowBytes + i * 3 + c] : image.pixels[i * image.rowBytes + b * 3 + c];
      sum += std::abs(pa - pb);
    }
  return sum / (length * 3);
}

// Largest difference between neighbouring lines inside the picture, the yardstick for a seam.
double largestNeighbourDifference(const render::RgbImage& image, bool rows) {
  int count = rows ? image.height : image.width;
  double largest = 0;
  for (int i = 0; i + 1 < count; ++i) largest = std::max(largest, lineDifference(image, i, i + 1, rows));
  return largest;
}

// True for 1, 2, 4, 8, ...
bool powerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

}  // namespace

TEST_F(DataFolder, EveryPictureDecodesAsColourAtAnUploadableSize) {
  for (const PictureCase& c : kPictures) {
    SCOPED_TRACE(c.file);
    render::RgbImage image;
    ASSERT_EQ(render::readJpeg(path(c.file).c_str(), image).fault, render::JpegFault::kNone);
    EXPECT_EQ(image.rowBytes, 3 * image.width) << "not three-component colour";
    EXPECT_EQ(image.rowBytes % 4, 0);
    EXPECT_EQ(image.pixels.size(), static_cast<size_t>(image.rowBytes) * image.height);
    if (c.shape == kSquarePowerOfTwo) {
      EXPECT_EQ(image.width, image.height);
      EXPECT_TRUE(powerOfTwo(image.width)) << image.width;
    } else {
      EXPECT_EQ(image.width * 3, image.height * 4);
    }
    if (c.blackBorder) {
      EXPECT_LE(brightestEdge(image), 12) << "edge would show when added";
    }
  }
}

TEST_F(DataFolder, WrappingTexturesHaveNoSeam) {
  struct WrapCase {
    const char* file;
    bool acrossColumns;   // s wraps (the tunnel goes round three times)
    bool acrossRows;      // t wraps
  };
  // The terrain spans its width once but repeats every 256 rows along the strip.
  const WrapCase cases[] = {{"tex.jpg", true, true}, {"heightmap_texture2.jpg", false, true}};
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.file);
    render::RgbImage image;
    ASSERT_EQ(render::readJpeg(path(c.file).c_str(), image).fault, render::JpegFault::kNone);
    if (c.acrossColumns) {
      EXPECT_LE(lineDifference(image, image.width - 1, 0, false), largestNeighbourDifference(image, false) + 2);
    }
    if (c.acrossRows) {
      EXPECT_LE(lineDifference(image, image.height - 1, 0, true), largestNeighbourDifference(image, true) + 2);
    }
  }
}
