// web_picture_check: what the page's tests (tests/web/*.js) ask of the PNG pictures they
// take, with the figures of the ES 2 layer's proof (tests/support/picture_difference.h).
//   web_picture_check compare A.png B.png   "PSNR SHARE-OFF": dB, and the share (0..1) of
//                                            pixels with a channel more than 8 levels off
//   web_picture_check colour A.png           the share of pixels whose red and green differ
//                                            by more than 24 levels (red/cyan shows, a plain
//                                            grey picture has next to none)
//   web_picture_check lit A.png              the share of pixels brighter than black (a
//                                            blank canvas has none)
// Exit status 2 when a picture cannot be read or the two differ in size.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/picture_difference.h"
#include "tests/support/png_reader.h"

namespace {

testing_support::RgbPicture readOrExit(const char* path) {
  testing_support::RgbPicture picture = testing_support::readPngRgb(path);
  if (picture.rgb.empty()) {
    std::fprintf(stderr, "web_picture_check: cannot read %s\n", path);
    std::exit(2);
  }
  return picture;
}

template <typename Counts>
double shareOf(const testing_support::RgbPicture& picture, Counts counts) {
  const size_t pixels = picture.rgb.size() / 3;
  size_t counted = 0;
  for (size_t i = 0; i < pixels; ++i) {
    if (counts(&picture.rgb[3 * i])) ++counted;
  }
  return pixels == 0 ? 0.0 : static_cast<double>(counted) / static_cast<double>(pixels);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "compare") == 0) {
    const testing_support::RgbPicture a = readOrExit(argv[2]);
    const testing_support::RgbPicture b = readOrExit(argv[3]);
    const testing_support::PictureDifference d = testing_support::comparePictures(a.rgb, b.rgb, 3);
    if (!d.comparable || a.width != b.width || a.height != b.height) {
      std::fprintf(stderr, "web_picture_check: %s is %dx%d, %s is %dx%d\n", argv[2], a.width,
                   a.height, argv[3], b.width, b.height);
      return 2;
    }
    std::printf("%.3f %.6f\n", d.psnr, d.shareOff);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "colour") == 0) {
    std::printf("%.6f\n", shareOf(readOrExit(argv[2]), [](const uint8_t* p) {
                  return std::abs(static_cast<int>(p[0]) - static_cast<int>(p[1])) > 24;
                }));
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "lit") == 0) {
    std::printf("%.6f\n", shareOf(readOrExit(argv[2]), [](const uint8_t* p) {
                  return p[0] > 8 || p[1] > 8 || p[2] > 8;
                }));
    return 0;
  }
  std::fprintf(stderr, "usage: web_picture_check compare A.png B.png | colour A.png | lit A.png\n");
  return 2;
}
