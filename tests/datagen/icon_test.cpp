// The program's icon from `zentrivo-datagen --icons`: a PNG per size and one .ico holding
// the same four pictures in the layout Windows reads (bitmaps with their transparency
// mask, PNG at 256), each size the same picture, transparent outside its rounded square
// and with a letter that stands out from its ground at 16 pixels. And the credits text.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/datagen/generated_data.h"
#include "tests/support/child_process.h"

namespace fs = std::filesystem;

namespace {
constexpr int kSizes[] = {16, 32, 48, 256};

struct Rgba {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // RGBA, top row first
  const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

Rgba decodePng(const std::vector<uint8_t>& bytes) {
  Rgba out;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return out;
  image.format = PNG_FORMAT_RGBA;
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) == 0) return {};
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  return out;
}

// Mean brightness (alpha-weighted) of each cell of a 4 x 4 grid over the picture.
std::vector<double> brightnessGrid(const Rgba& picture) {
  std::vector<double> grid(16, 0.0);
  const int cell = picture.width / 4;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* px = picture.at(x, y);
      const double luma = (0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2]) * px[3] / 255.0;
      grid[(y / cell) * 4 + x / cell] += luma / (cell * cell);
    }
  return grid;
}

uint32_t read16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t read32(const std::vector<uint8_t>& b, size_t at) { return read16(b, at) | read16(b, at + 2) << 16; }

// The icon's files, made once for the tests below.
class IconFiles : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    char name[] = "/tmp/ztv-icons-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder_ = name;
    const auto run = testing_support::runCommand(std::string("'") + ZENTRIVO_DATAGEN + "' --icons '" +
                                                 folder_ + "/icons'");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }
  static std::string file(const std::string& name) { return folder_ + "/icons/" + name; }
  static Rgba picture(int size) {
    return decodePng(datagen_test::readFile(file("zentrivo-" + std::to_string(size) + ".png")));
  }
  static std::string folder_;
};
std::string IconFiles::folder_;

TEST_F(IconFiles, TheIcoHoldsTheFourPicturesOfThePngsInTheLayoutWindowsReads) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_ + "/icons")) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"zentrivo.ico", "zentrivo-16.png", "zentrivo-32.png",
                                          "zentrivo-48.png", "zentrivo-256.png"}));
  const std::vector<uint8_t> ico = datagen_test::readFile(file("zentrivo.ico"));
  ASSERT_GE(ico.size(), 6u + 4 * 16);
  EXPECT_EQ(read16(ico, 0), 0u);
  EXPECT_EQ(read16(ico, 2), 1u);  // an icon
  ASSERT_EQ(read16(ico, 4), 4u);
  size_t end = 6 + 4 * 16;  // each picture follows the one before
  for (int i = 0; i < 4; ++i) {
    const int size = kSizes[i];
    SCOPED_TRACE(size);
    const size_t entry = 6 + 16 * static_cast<size_t>(i);
    EXPECT_EQ(ico[entry], size == 256 ? 0 : size);      // 0 stands for 256
    EXPECT_EQ(ico[entry + 1], size == 256 ? 0 : size);
    EXPECT_EQ(read16(ico, entry + 4), 1u);   // planes
    EXPECT_EQ(read16(ico, entry + 6), 32u);  // bits per pixel
    const uint32_t length = read32(ico, entry + 8), offset = read32(ico, entry + 12);
    ASSERT_EQ(offset, end);
    ASSERT_LE(static_cast<size_t>(offset) + length, ico.size());
    end = offset + length;
    const std::vector<uint8_t> image(ico.begin() + offset, ico.begin() + offset + length);
    const Rgba png = picture(size);
    ASSERT_EQ(png.width, size);
    ASSERT_EQ(png.height, size);
    if (size == 256) {
      EXPECT_TRUE(image == datagen_test::readFile(file("zentrivo-256.png")));
      continue;
    }
    // A bitmap: its header, BGRA rows bottom first, then the mask set where transparent.
    ASSERT_EQ(read32(image, 0), 40u);
    EXPECT_EQ(read32(image, 4), static_cast<uint32_t>(size));
    EXPECT_EQ(read32(image, 8), static_cast<uint32_t>(2 * size));
    EXPECT_EQ(read16(image, 14), 32u);
    const size_t maskRow = (size + 31) / 32 * 4;
    ASSERT_EQ(image.size(), 40 + static_cast<size_t>(size) * size * 4 + maskRow * size);
    int differing = 0, maskWrong = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const uint8_t* bgra = &image[40 + (static_cast<size_t>(size - 1 - y) * size + x) * 4];
        const uint8_t* rgba = png.at(x, y);
        if (bgra[0] != rgba[2] || bgra[1] != rgba[1] || bgra[2] != rgba[0] || bgra[3] != rgba[3]) ++differing;
        const uint8_t maskByte =
            image[40 + static_cast<size_t>(size) * size * 4 + (size - 1 - y) * maskRow + x / 8];
        if (((maskByte >> (7 - x % 8)) & 1) != (rgba[3] == 0 ? 1 : 0)) ++maskWrong;
      }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(maskWrong, 0);
  }
  EXPECT_EQ(end, ico.size());
}

TEST_F(IconFiles, EverySizeIsTheSamePictureAndItsLetterStandsOutAt16Pixels) {
  const Rgba small = picture(16);
  for (int size : kSizes) {
    SCOPED_TRACE(size);
    const Rgba p = picture(size);
    ASSERT_EQ(p.width, size);
    // Transparent corners, an opaque middle.
    EXPECT_EQ(p.at(0, 0)[3], 0);
    EXPECT_EQ(p.at(size - 1, size - 1)[3], 0);
    EXPECT_EQ(p.at(size / 2, size / 2)[3], 255);
    // Its brightness over a 4 x 4 grid is the 16-pixel picture's, give or take the detail
    // only the larger sizes carry; upside down it is far off.
    const std::vector<double> grid = brightnessGrid(p), smallGrid = brightnessGrid(small);
    std::vector<double> upsideDown = brightnessGrid(small);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) upsideDown[y * 4 + x] = smallGrid[(3 - y) * 4 + x];
    double difference = 0, flipped = 0;
    for (int i = 0; i < 16; ++i) {
      difference += std::fabs(grid[i] - smallGrid[i]) / 16;
      flipped += std::fabs(grid[i] - upsideDown[i]) / 16;
    }
    EXPECT_LT(difference, 25.0);  // 15 to 20 measured (the 16-pixel rim is a whole pixel)
    EXPECT_GT(flipped, 28.0);     // 30 to 42
  }
  // At 16 pixels: a bright letter on a dark ground, both plain to see.
  int bright = 0, dark = 0, opaque = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const uint8_t* px = small.at(x, y);
      if (px[3] < 255) continue;
      ++opaque;
      const double luma = 0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2];
      if (luma > 150) ++bright;
      if (luma < 50) ++dark;
    }
  EXPECT_GT(opaque, 180);  // all but the rounded corners
  EXPECT_GT(bright, opaque / 8) << "the letter is too faint";
  EXPECT_GT(dark, opaque / 3) << "the ground is too light";
}

TEST_F(IconFiles, ASecondRunGivesTheSameBytes) {
  const std::string again = folder_ + "/again";
  ASSERT_EQ(testing_support::runCommand(std::string("'") + ZENTRIVO_DATAGEN + "' --icons '" + again + "'").exitStatus, 0);
  for (const auto& entry : fs::directory_iterator(folder_ + "/icons")) {
    EXPECT_TRUE(datagen_test::readFile(entry.path()) ==
                datagen_test::readFile(again + "/" + entry.path().filename().string()))
        << entry.path().filename();
  }
}

TEST(DatagenCredits, PrintsEachRoleWithItsNamesAndTheClosingWords) {
  const auto run = testing_support::runCommand(std::string("'") + ZENTRIVO_DATAGEN + "' --credits");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  for (const char* line : {"  code        vektor / nyxa\n", "  music       RKV\n",
                           "  graphics    saira / m0ld\n", "  3d models   kelvin\n",
                           "\n  thanks for watching\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
}
}  // namespace
