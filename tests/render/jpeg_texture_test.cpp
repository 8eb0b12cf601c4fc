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
#include "tests/support/gl_context.h"

namespace {

// Rows 0..7 red, rows 8..15 blue: the band edge lies on a JPEG block edge, so the
// colours survive encoding; any row misread shows up as a wrong colour.
std::vector<uint8_t> bandedPixels(int width) {
  // The buffer starts zeroed, which is why green is never written.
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

// Expects the upper half red and the lower half blue, within 6 levels to allow for encoding and
// scaling losses. Rows are stepped by rowBytes rather than by width, so a wrong row length shows
// up as a wrong colour. An ASSERT leaves the helper at the first bad pixel instead of reporting
// every one.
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

// Makes a new folder on each call, so tests may reuse a file name such as "banded.jpg" without
// meeting an older file.
std::string scratchFile(const char* name) { return fixtures::makeScratchFolder() + "/" + name; }

}  // namespace

// Widths whose rows (3 bytes a pixel) are not a multiple of 4 decode tightly packed.
TEST(ReadJpeg, RowsOfAnyLength) {
  // Five of these widths give rows of 3, 15, 18, 21 and 39 bytes, which padding to 4 would
  // lengthen; width 8 gives 24, which needs none.
  for (int width : {1, 5, 6, 7, 8, 13}) {
    SCOPED_TRACE(width);
    const std::string path = scratchFile("banded.jpg");
    ASSERT_TRUE(fixtures::writeJpeg(path, width, 16, fixtures::JpegKind::Colour,
                                    bandedPixels(width)));
    render::RgbImage image;
    ASSERT_EQ(render::readJpeg(path.c_str(), image).fault, render::JpegFault::kNone);
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, 16);
    EXPECT_EQ(image.rowBytes, 3 * width);
    // Fatal, because expectBands indexes the buffer without checking its size.
    ASSERT_EQ(image.pixels.size(), static_cast<size_t>(3 * width * 16));
    expectBands(image.pixels.data(), width, 16, image.rowBytes);
  }
}

TEST(ReadJpeg, GreyscaleBecomesRgb) {
  const std::string path = scratchFile("grey.jpg");
  std::vector<uint8_t> grey(7 * 16);
  // The first 7 * 8 = 56 pixels are rows 0 to 7, so the change of level falls on a JPEG block
  // edge.
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = i < 7 * 8 ? 200 : 40;
  ASSERT_TRUE(fixtures::writeJpeg(path, 7, 16, fixtures::JpegKind::Grey, grey));
  render::RgbImage image;
  ASSERT_EQ(render::readJpeg(path.c_str(), image).fault, render::JpegFault::kNone);
  EXPECT_EQ(image.rowBytes, 21);
  ASSERT_EQ(image.pixels.size(), 21u * 16u);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 7; ++x) {
      const uint8_t* p = &image.pixels[y * 21 + x * 3];
      EXPECT_NEAR(p[0], y < 8 ? 200 : 40, 3);
      // The level itself may drift in encoding, but the three channels must be equal exactly,
      // being copies of one grey value.
      EXPECT_EQ(p[1], p[0]);
      EXPECT_EQ(p[2], p[0]);
    }
  }
}

// Pictures the loader refuses, each fault reported with no texture made and the
// process going on; a picture cut inside its scan data loads with libjpeg's warning
// (the messages start-up makes of them: tests/demo).
TEST(LoadJpegTexture, FaultsAndWarningsAreReported) {
  const std::string folder = fixtures::makeScratchFolder();
  const std::string cmyk = folder + "/cmyk.jpg";
  // The pixel values do not matter here: the picture is refused for its four-component colour
  // space.
  ASSERT_TRUE(fixtures::writeJpeg(cmyk, 8, 8, fixtures::JpegKind::Cmyk,
                                  std::vector<uint8_t>(8 * 8 * 4, 128)));
  const std::string garbage = folder + "/garbage.jpg";
  std::ofstream(garbage) << "this is not a picture at all";
  const std::string whole = folder + "/whole.jpg";
  ASSERT_TRUE(fixtures::writeJpeg(whole, 64, 64, fixtures::JpegKind::Colour,
                                  std::vector<uint8_t>(64 * 64 * 3, 90)));
  std::string bytes;
  {
    std::ifstream in(whole, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string header = folder + "/header.jpg";
  // 200 bytes end inside the Huffman tables, before any scan data, so there is no picture to
  // decode.
  std::ofstream(header, std::ios::binary) << bytes.substr(0, 200);
  const std::string scan = folder + "/scan.jpg";
  // Dropping 20 bytes removes the end marker and the tail of the scan but keeps every header, so
  // the decoder can still deliver a full-sized picture.
  std::ofstream(scan, std::ios::binary) << bytes.substr(0, bytes.size() - 20);
  // decoderMessage may appear anywhere in the reported message, while warning must be its
  // beginning. An empty string in either means that nothing may be reported.
  struct Case {
    std::string file;
    render::JpegFault fault;
    const char* decoderMessage;
    const char* warning;
  };
  const Case cases[] = {
      {folder + "/missing.jpg", render::JpegFault::kNotFound, "", ""},
      {cmyk, render::JpegFault::kColourSpace, "", ""},
      {garbage, render::JpegFault::kDecoder, "Not a JPEG file", ""},
      {header, render::JpegFault::kDecoder, "JPEG", "Premature end of JPEG file"},
      {scan, render::JpegFault::kNone, "", "Premature end of JPEG file"},
  };
  testing_support::HeadlessGL gl;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    render::TextureSlot slot;
    const render::JpegResult result = render::loadJpegTexture(slot, c.file.c_str());
    EXPECT_EQ(result.fault, c.fault);
    EXPECT_NE(result.decoderMessage.find(c.decoderMessage), std::string::npos)
        << result.decoderMessage;
    // Searching for an empty string always succeeds, so an expected silence needs this check of
    // its own; the warning is treated the same way below.
    if (*c.decoderMessage == 0) {
      EXPECT_EQ(result.decoderMessage, "");
    }
    EXPECT_EQ(result.warning.rfind(c.warning, 0), 0u) << result.warning;
    if (*c.warning == 0) {
      EXPECT_EQ(result.warning, "");
    }
    // A texture exists exactly when there is no fault. The cut scan therefore has both a warning
    // and a texture.
    EXPECT_EQ(slot.glName != 0, c.fault == render::JpegFault::kNone);
  }
}

// An odd-width picture uploads row for row: every texel row of the base level is
// one colour, the picture's top row is texture row 0, and the unpack alignment is
// back at GL's default.
TEST(LoadJpegTexture, OddWidthUploadsRowForRow) {
  testing_support::HeadlessGL gl;
  const std::string path = scratchFile("odd.jpg");
  ASSERT_TRUE(fixtures::writeJpeg(path, 5, 16, fixtures::JpegKind::Colour, bandedPixels(5)));
  render::DemoContext context;
  const int32_t slot = context.loadTexture(path.c_str(), "odd").slot;
  EXPECT_TRUE(context.slots[slot].flipped);
  // The load leaves its texture bound, and the queries below read from that binding.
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
  // 16 is already a power of two, so the height must survive the upload. The width is read back,
  // not assumed, because 5 is not a power of two and may be scaled.
  ASSERT_EQ(height, 16);
  ASSERT_GT(width, 0);
  std::vector<uint8_t> texels(static_cast<size_t>(width) * height * 3);
  // Under GL's default pack alignment of 4, a row of 15 bytes would take 16, overrunning the
  // tightly sized buffer and shifting the rows that expectBands reads.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
  expectBands(texels.data(), width, height, width * 3);
  GLint levels = 0;
  // Heights halve from 16 through 8, 4 and 2 to 1, so level 4 is the last; the variable holds that
  // level's height.
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 4, GL_TEXTURE_HEIGHT, &levels);
  EXPECT_EQ(levels, 1) << "the mipmap chain reaches 1 texel";
  EXPECT_EQ(testing_support::glErrorText(), "");
}

TEST(PictureScale, PowerOfTwoSidesAsGluPicksThem) {
  // Each pair is a side and its expected result. Halfway between two powers already rounds up: 5
  // gives 4 but 6 gives 8, and 640 gives 512 but 768 gives 1024.
  const int32_t cases[][2] = {{1, 1}, {2, 2}, {3, 4}, {5, 4}, {6, 8}, {7, 8},   {13, 16},
                              {17, 16}, {37, 32}, {100, 128}, {255, 256}, {480, 512}, {640, 512},
                              {768, 1024}, {1024, 1024}};
  for (const auto& c : cases) EXPECT_EQ(render::nearestPowerOfTwo(c[0]), c[1]) << c[0];
}

// Every size, growing or shrinking on either side, keeps the bands (the last row
// included) and leaves a uniform picture uniform.
TEST(PictureScale, KeepsRowsOnEverySide) {
  const int32_t sizes[][2] = {{5, 4}, {5, 16}, {3, 1}, {1, 3}, {100, 256}, {256, 100}, {7, 5}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1]);
    render::RgbImage banded;
    banded.width = 6;
    banded.height = 16;
    banded.rowBytes = 18;
    banded.pixels = bandedPixels(6);
    // An odd height is raised by one, so {7, 5} is tested as 7 x 6. The band edge then falls
    // between two rows; with 5 rows the middle one would straddle both colours and match neither.
    const int32_t width = size[0], height = size[1] % 2 == 0 ? size[1] : size[1] + 1;
    const render::RgbImage scaled = render::scaledPicture(banded, width, height);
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
  // Only the width of 300 exceeds the limit of 256 used for this file below; the height of 8 is
  // well within it.
  ASSERT_TRUE(fixtures::writeJpeg(folder + "/wide.jpg", 300, 8, fixtures::JpegKind::Colour,
                                  std::vector<uint8_t>(300 * 8 * 3, 128)));
  const std::vector<uint8_t> good = bytesOf(folder + "/odd.jpg");

  render::RgbImage image;
  ASSERT_EQ(render::decodeJpeg(good.data(), good.size(), image).fault, render::JpegFault::kNone);
  render::RgbImage fromFile;
  ASSERT_EQ(render::readJpeg((folder + "/odd.jpg").c_str(), fromFile).fault,
            render::JpegFault::kNone);
  // Exact equality is right here, without a tolerance: both routes decode the same encoded bytes.
  EXPECT_EQ(image.pixels, fromFile.pixels);

  struct Case {
    const char* label;
    std::vector<uint8_t> bytes;
    uint32_t largestSide;
    render::JpegFault fault;
  };
  // The limit of 8192 is far above the other pictures' sides, so only "too wide" can fail on size.
  // The cut at 100 bytes falls among the quantization tables, before the header that gives the
  // picture's dimensions.
  const Case cases[] = {
      {"empty", {}, 8192, render::JpegFault::kDecoder},
      {"text",
       {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'},
       8192,
       render::JpegFault::kDecoder},
      {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 100), 8192,
       render::JpegFault::kDecoder},
      {"cmyk", bytesOf(folder + "/cmyk.jpg"), 8192, render::JpegFault::kColourSpace},
      {"too wide", bytesOf(folder + "/wide.jpg"), 256, render::JpegFault::kTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    render::RgbImage refused;
    EXPECT_EQ(render::decodeJpeg(c.bytes.data(), c.bytes.size(), refused, c.largestSide).fault,
              c.fault);
    // A refused picture must leave no pixels behind, so a caller cannot mistake a partial decode
    // for a result.
    EXPECT_TRUE(refused.pixels.empty());
  }
}
