/*
 * Measures how far apart two interleaved 8-bit pictures are and puts the result into words. One
 * pass gathers squared differences per channel value for the PSNR, and the worst channel of each
 * pixel for the share and the maximum.
 */
#include "tests/support/picture_difference.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace testing_support {

PictureDifference comparePictures(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                                  int channels) {
  PictureDifference d;
  if (a.empty() || a.size() != b.size() || channels <= 0) return d;
  d.comparable = true;
  double squares = 0.0;
  size_t off = 0;
  const size_t pixels = a.size() / channels;
  for (size_t p = 0; p < pixels; ++p) {
    int worst = 0;
    for (int c = 0; c < channels; ++c) {
      const int level = std::abs(int{a[p * channels + c]} - int{b[p * channels + c]});
      squares += static_cast<double>(level) * level;
      if (level > worst) worst = level;
    }
    // A pixel counts once however many channels differ; 8 levels off is still within the limit, 9
    // is not.
    if (worst > kLevelsOff) ++off;
    if (worst > d.largest) d.largest = worst;
  }
  const double mse = squares / static_cast<double>(a.size());
  // Equal pictures would divide by zero. If every value is 1 off, mse is 1 and the result about
  // 48.13 dB.
  d.psnr = mse == 0.0 ? kIdentical : 10.0 * std::log10(255.0 * 255.0 / mse);
  d.shareOff = static_cast<double>(off) / static_cast<double>(pixels);
  return d;
}

std::string describe(const PictureDifference& d) {
  if (!d.comparable) return "not comparable (missing, or of other sizes)";
  char text[96];
  std::snprintf(text, sizeof text, "%.2f dB, %.3f%% of pixels > %d levels off, by up to %d", d.psnr,
                100.0 * d.shareOff, kLevelsOff, d.largest);
  return text;
}

}  // namespace testing_support
