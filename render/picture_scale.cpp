/*
 * Resamples decoded RGB pictures on the CPU, without any GL call. loadJpegTexture asks
 * hasPowerOfTwoSides first and, when the answer is no, hands the nearestPowerOfTwo of each side to
 * scaledPicture. The source picture is left unchanged and the result is a new, tightly packed one.
 */
#include "render/picture_scale.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {
bool isPowerOfTwo(int32_t value) { return value > 0 && (value & (value - 1)) == 0; }
}  // namespace

// Keeps the two leading bits: "11..." rounds up, "10..." rounds down.
int32_t nearestPowerOfTwo(int32_t side) {
  // Zero and negative sides also give 1, so the unsigned cast below sees only positive values.
  if (side <= 1) return 1;
  int32_t power = 1;
  uint32_t value = static_cast<uint32_t>(side);
  // 100 shifts down to 3 with power 32 and gives 128; 640 ends at 2 with power 256 and gives 512.
  while (value > 3) {
    value >>= 1;
    power *= 2;
  }
  return value == 3 ? power * 4 : power * value;
}

bool hasPowerOfTwoSides(const RgbImage& image) {
  return isPowerOfTwo(image.width) && isPowerOfTwo(image.height);
}

// Each output pixel averages the source area it covers, weighting the pixels cut
// by its edges by the part they contribute; source indices stay inside the picture.
RgbImage scaledPicture(const RgbImage& image, int32_t width, int32_t height) {
  RgbImage out;
  out.width = width;
  out.height = height;
  out.rowBytes = 3 * width;
  out.pixels.resize(static_cast<size_t>(out.rowBytes) * static_cast<size_t>(height));
  // Source pixels per output pixel, below 1 when enlarging; width and height must be positive.
  const double stepX = static_cast<double>(image.width) / width;
  const double stepY = static_cast<double>(image.height) / height;
  for (int32_t oy = 0; oy < height; ++oy) {
    const double y0 = oy * stepY;
    const double y1 = std::min<double>((oy + 1) * stepY, image.height);
    const int32_t firstRow = static_cast<int32_t>(y0);
    // A span ending exactly at 2.0 stops at row 1, since row 2 would contribute nothing.
    const int32_t lastRow = std::min(image.height - 1, static_cast<int32_t>(std::ceil(y1)) - 1);
    for (int32_t ox = 0; ox < width; ++ox) {
      const double x0 = ox * stepX;
      const double x1 = std::min<double>((ox + 1) * stepX, image.width);
      const int32_t firstColumn = static_cast<int32_t>(x0);
      const int32_t lastColumn =
          std::min(image.width - 1, static_cast<int32_t>(std::ceil(x1)) - 1);
      double sum[3] = {0.0, 0.0, 0.0};
      double area = 0.0;
      for (int32_t iy = firstRow; iy <= lastRow; ++iy) {
        const double wy = std::min<double>(y1, iy + 1) - std::max<double>(y0, iy);
        if (wy <= 0.0) continue;
        const uint8_t* row = image.pixels.data() + static_cast<size_t>(iy) * image.rowBytes;
        for (int32_t ix = firstColumn; ix <= lastColumn; ++ix) {
          // Going from 3 columns to 4, output column 1 covers 0.75 to 1.5: column 0 weighs 0.25
          // and column 1 weighs 0.5.
          const double wx = std::min<double>(x1, ix + 1) - std::max<double>(x0, ix);
          if (wx <= 0.0) continue;
          const double weight = wx * wy;
          for (int c = 0; c < 3; ++c) sum[c] += weight * row[3 * ix + c];
          area += weight;
        }
      }
      uint8_t* target = out.pixels.data() + static_cast<size_t>(oy) * out.rowBytes + 3 * ox;
      for (int c = 0; c < 3; ++c) {
        // Dividing by the weight actually gathered keeps the brightness right where a span was
        // clipped at the border.
        const double value = area > 0.0 ? sum[c] / area : 0.0;
        target[c] = static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
      }
    }
  }
  return out;
}

}  // namespace render
