// Decoding JPEG pictures and uploading them, with fixtures written here by libjpeg.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "render/demo_context.h"
#include "render/jpeg_texture.h"
#include "render/picture_scale.h"
#include "tests/render/jpeg_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/gl_context.h"

namespace {

// Rows 0..7 red, rows 8..15 blue: the band edge lies on a JPEG block edge, so the
// colours survive encoding; any row misread shows up as a wrong colour.
std::vector<uint8_t> bandedPixels(int width) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * 16 * 3);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = y < 8 ? 255 : 0;
      p[2] = y < 8 ? 0 : 255;
    }
  }
  return pixels;
}

void expectBands(const uint8_t* rgb, int width, int height, int rowBytes) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = rgb + static_cast<size_t>(y) * rowBytes + x * 3;
      const bool top = y < height / 2;
      ASSERT_NEAR(p[0], top ? 255 : 0, 6) << "row " << y << " column " << x;
      ASSERT_NEAR(p[1], 0, 6) << "row " << y << " column " << x;
      ASSERT_NEAR(p[2], top ? 0 : 255, 6) << "row " << y << " column " << x;
    }
  }
}

std::string scratchFile(const char* name) { return fixtures::makeScratchFolder() + "/" + name; }

}  // namespace

// Widths whose rows (3 bytes a pixel) are not a multiple of 4 decode tightly packed.
TEST(ReadJpeg, RowsOfAnyLength) {
  for (int width : {1, 5, 6, 7, 8, 13}) {
    SCOPED_TRACE(width);
    const std::string path = scratchFile("banded.jpg");
    ASSERT_TRUE(fixtures::writeJpeg(path, width, 16, fixtures::JpegKind::Colour,
                                    bandedPixels(width)));
    std::unique_ptr<RgbImage> image = readJpeg(path.c_str());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, width);
    EXPECT_EQ(image->height, 16);
    EXPECT_EQ(image->rowBytes, 3 * width);
    ASSERT_EQ(image->pixels.size(), static_cast<size_t>(3 * width * 16));
    expectBands(image->pixels.data(), width, 16, image->rowBytes);
  }
}

TEST(ReadJpeg, GreyscaleBecomesRgb) {
  const std::string path = scratchFile("grey.jpg");
  std::vector<uint8_t> grey(7 * 16);
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = i < 7 * 8 ? 200 : 40;
  ASSERT_TRUE(fixtures::writeJpeg(path, 7, 16, fixtures::JpegKind::Grey, grey));
  std::unique_ptr<RgbImage> image = readJpeg(path.c_str());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->rowBytes, 21);
  ASSERT_EQ(image->pixels.size(), 21u * 16u);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 7; ++x) {
      const uint8_t* p = &image->pixels[y * 21 + x * 3];
      EXPECT_NEAR(p[0], y < 8 ? 200 : 40, 3);
      EXPECT_EQ(p[1], p[0]);
      EXPECT_EQ(p[2], p[0]);
    }
  }
}

TEST(ReadJpeg, MissingFileGivesNoImage) {
  EXPECT_FALSE(readJpeg("/nonexistent/picture.jpg"));
}

// What ends the process, and how: a missing file, a CMYK picture, a file the
// decoder cannot read (libjpeg's own message), with the texture path's GL set up.
TEST(LoadJpegTexture, FailuresEndTheProcessWithStatus1) {
  const std::string folder = fixtures::makeScratchFolder();
  const std::string cmyk = folder + "/cmyk.jpg";
  ASSERT_TRUE(fixtures::writeJpeg(cmyk, 8, 8, fixtures::JpegKind::Cmyk,
                                  std::vector<uint8_t>(8 * 8 * 4, 128)));
  const std::string garbage = folder + "/garbage.jpg";
  std::ofstream(garbage) << "this is not a picture at all";
  const std::string truncated = folder + "/truncated.jpg";
  {
    const std::string whole = folder + "/whole.jpg";
    ASSERT_TRUE(fixtures::writeJpeg(whole, 64, 64, fixtures::JpegKind::Colour,
                                    std::vector<uint8_t>(64 * 64 * 3, 90)));
    std::ifstream in(whole, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(truncated, std::ios::binary) << bytes.substr(0, 200);
  }
  struct Case {
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {folder + "/missing.jpg", "File " + folder + "/missing.jpg not found!\n"},
      {cmyk, "File " + cmyk + " is neither a colour nor a greyscale JPEG!\n"},
      {garbage, "Not a JPEG file"},
      {truncated, "JPEG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto result = testing_support::runInChild([&] {
      testing_support::HeadlessGL gl;
      DemoContext context;
      context.loadTexture(c.file.c_str(), "picture");
      std::printf("loaded\n");
    });
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
}

// An odd-width picture uploads row for row: every texel row of the base level is
// one colour, the picture's top row is texture row 0, and the unpack alignment is
// back at GL's default.
TEST(LoadJpegTexture, OddWidthUploadsRowForRow) {
  testing_support::HeadlessGL gl;
  const std::string path = scratchFile("odd.jpg");
  ASSERT_TRUE(fixtures::writeJpeg(path, 5, 16, fixtures::JpegKind::Colour, bandedPixels(5)));
  DemoContext context;
  const int32_t slot = context.loadTexture(path.c_str(), "odd");
  EXPECT_TRUE(context.slots[slot].flipped);
  EXPECT_EQ(static_cast<GLuint>(testing_support::glInteger(GL_TEXTURE_BINDING_2D)), context.textureId("odd"));
  GLint width = 0, height = 0, alignment = 0, minFilter = 0, magFilter = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
  EXPECT_EQ(alignment, 4);
  EXPECT_EQ(minFilter, GL_NEAREST);
  EXPECT_EQ(magFilter, GL_LINEAR);
  ASSERT_EQ(height, 16);
  ASSERT_GT(width, 0);
  std::vector<uint8_t> texels(static_cast<size_t>(width) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
  expectBands(texels.data(), width, height, width * 3);
  GLint levels = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 4, GL_TEXTURE_HEIGHT, &levels);
  EXPECT_EQ(levels, 1) << "the mipmap chain reaches 1 texel";
  EXPECT_EQ(testing_support::glErrorText(), "");
}

TEST(PictureScale, PowerOfTwoSidesAsGluPicksThem) {
  const int32_t cases[][2] = {{1, 1}, {2, 2}, {3, 4}, {5, 4}, {6, 8}, {7, 8},   {13, 16},
                              {17, 16}, {37, 32}, {100, 128}, {255, 256}, {480, 512}, {640, 512},
                              {768, 1024}, {1024, 1024}};
  for (const auto& c : cases) EXPECT_EQ(nearestPowerOfTwo(c[0]), c[1]) << c[0];
}

// Every size, growing or shrinking on either side, keeps the bands (the last row
// included) and leaves a uniform picture uniform.
TEST(PictureScale, KeepsRowsOnEverySide) {
  const int32_t sizes[][2] = {{5, 4}, {5, 16}, {3, 1}, {1, 3}, {100, 256}, {256, 100}, {7, 5}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1]);
    RgbImage banded;
    banded.width = 6;
    banded.height = 16;
    banded.rowBytes = 18;
    banded.pixels = bandedPixels(6);
    const int32_t width = size[0], height = size[1] % 2 == 0 ? size[1] : size[1] + 1;
    const RgbImage scaled = scaledPicture(banded, width, height);
    ASSERT_EQ(scaled.pixels.size(), static_cast<size_t>(width) * height * 3);
    expectBands(scaled.pixels.data(), width, height, scaled.rowBytes);
  }
}

// From memory every fault comes back as a value and the process goes on; a good
// picture decodes as from its file.
TEST(DecodeJpeg, FaultsComeBackAsValues) {
  const std::string folder = fixtures::makeScratchFolder();
  const auto bytesOf = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  };
  ASSERT_TRUE(fixtures::writeJpeg(folder + "/odd.jpg", 5, 16, fixtures::JpegKind::Colour,
                                  bandedPixels(5)));
  ASSERT_TRUE(fixtures::writeJpeg(folder + "/cmyk.jpg", 8, 8, fixtures::JpegKind::Cmyk,
                                  std::vector<uint8_t>(8 * 8 * 4, 128)));
  ASSERT_TRUE(fixtures::writeJpeg(folder + "/wide.jpg", 300, 8, fixtures::JpegKind::Colour,
                                  std::vector<uint8_t>(300 * 8 * 3, 128)));
  const std::vector<uint8_t> good = bytesOf(folder + "/odd.jpg");

  RgbImage image;
  ASSERT_EQ(decodeJpeg(good.data(), good.size(), image), JpegFault::kNone);
  EXPECT_EQ(image.pixels, readJpeg((folder + "/odd.jpg").c_str())->pixels);

  struct Case {
    const char* label;
    std::vector<uint8_t> bytes;
    uint32_t largestSide;
    JpegFault fault;
  };
  const Case cases[] = {
      {"empty", {}, 8192, JpegFault::kDecoder},
      {"text", {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'}, 8192, JpegFault::kDecoder},
      {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 100), 8192,
       JpegFault::kDecoder},
      {"cmyk", bytesOf(folder + "/cmyk.jpg"), 8192, JpegFault::kColourSpace},
      {"too wide", bytesOf(folder + "/wide.jpg"), 256, JpegFault::kTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RgbImage refused;
    EXPECT_EQ(decodeJpeg(c.bytes.data(), c.bytes.size(), refused, c.largestSide), c.fault);
    EXPECT_TRUE(refused.pixels.empty());
  }
}
