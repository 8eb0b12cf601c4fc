// Drawing the icon: each size is drawn at a few times its size and averaged down, with
// the detail that size can carry (the horizon line and the light bars from 48 pixels up).
#include "tools/datagen/icon.h"

#include <algorithm>
#include <cmath>

#include "tools/datagen/canvas.h"
#include "tools/datagen/text.h"

namespace {
// The group logo's colours.
constexpr Colour kChromeTop = {1.0f, 1.0f, 1.0f};
constexpr Colour kChromeBottom = {0.15f, 0.55f, 0.95f};
constexpr Colour kCyan = {0.3f, 0.8f, 1.0f};
constexpr Colour kHorizon = {0.0f, 0.05f, 0.15f};
constexpr Colour kGroundTop = {0.03f, 0.07f, 0.18f};
constexpr Colour kGroundBottom = {0.0f, 0.01f, 0.04f};

constexpr float kHalfSide = 0.98f;      // the square's half side, of the picture's half
constexpr float kCornerRadius = 0.36f;

// Signed distance from the rounded square's edge (negative inside), in the picture's
// centred units (-1 .. 1 across).
float roundedSquareDistance(float u, float v) {
  const float qx = std::fabs(u) - (kHalfSide - kCornerRadius);
  const float qy = std::fabs(v) - (kHalfSide - kCornerRadius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - kCornerRadius;
}
}  // namespace

RgbaPicture makeIcon(int size) {
  const int k = std::max(2, 128 / size);  // samples per pixel along each side
  const int n = size * k;
  const float pixel = 2.0f / static_cast<float>(size);  // one output pixel in centred units
  const bool detailed = size >= 48;

  // The square, its ground and its rim.
  Mask shape(n, n);
  Canvas canvas(n, n);
  const float rim = std::max(pixel, 0.035f);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = centred(x, n), v = centred(y, n);
      const float d = roundedSquareDistance(u, v);
      if (d > 0.0f) continue;
      shape.at(x, y) = 1.0f;
      Colour c = mix(kGroundTop, kGroundBottom, 0.5f * (v + 1.0f));
      const float light = 0.35f * std::exp(-(u * u + v * v) / 0.3f);  // behind the letter
      c = {c.r + 0.05f * light, c.g + 0.25f * light, c.b + 0.45f * light};
      if (d > -rim) c = mix(c, kCyan, 0.85f);
      canvas.at(x, y) = c;
    }

  // The letter, as large as the rim allows, in the logo's font and colours.
  const int letterSide = n * 66 / 100;
  Mask letter = renderTextToFit("Z", Font::kSansBold, letterSide, letterSide);
  const int lx = (n - letter.width) / 2, ly = (n - letter.height) / 2;
  Mask placed = place(letter, n, n, lx, ly);
  canvas.add(blur(placed, std::max(1, n / 24), 3), scale(kCyan, detailed ? 0.8f : 0.5f));
  canvas.coverGradient(placed, kChromeTop, kChromeBottom, ly, ly + letter.height);
  if (detailed) {
    const int horizon = ly + letter.height * 55 / 100;
    for (int y = horizon; y < horizon + std::max(k, n / 64); ++y)
      for (int x = 0; x < n; ++x) canvas.at(x, y) = mix(canvas.at(x, y), kHorizon, placed.at(x, y));
    // The logo's light bars above and below the letters.
    for (int bar : {ly - n / 14, ly + letter.height + n / 14 - k})
      for (int y = bar; y < bar + k; ++y)
        for (int x = n / 5; x < n - n / 5; ++x) {
          const float t = static_cast<float>(x - n / 5) / static_cast<float>(n - 2 * (n / 5));
          const float glow = std::sin(3.14159265f * t);
          Colour& p = canvas.at(x, y);
          p = {p.r + kCyan.r * glow, p.g + kCyan.g * glow, p.b + kCyan.b * glow};
        }
  }

  // Averaged down: colour over the covered samples only, coverage as alpha.
  RgbaPicture out{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
  auto byte = [](float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, b = 0, covered = 0;
      for (int sy = y * k; sy < (y + 1) * k; ++sy)
        for (int sx = x * k; sx < (x + 1) * k; ++sx) {
          const float c = shape.at(sx, sy);
          const Colour& p = canvas.at(sx, sy);
          r += p.r * c;
          g += p.g * c;
          b += p.b * c;
          covered += c;
        }
      uint8_t* px = &out.rgba[(static_cast<size_t>(y) * size + x) * 4];
      if (covered > 0) {
        px[0] = byte(r / covered);
        px[1] = byte(g / covered);
        px[2] = byte(b / covered);
      }
      px[3] = byte(covered / static_cast<float>(k * k));
    }
  return out;
}
