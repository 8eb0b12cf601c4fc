// Surface pictures: the tunnel wall, the ring colours and the screen overlay.
#include <algorithm>
#include <cmath>

#include "tools/datagen/noise.h"
#include "tools/datagen/pictures.h"

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// Adds c × k to a pixel.
void addTo(Colour& pixel, Colour c, float k) {
  pixel.r += c.r * k;
  pixel.g += c.g * k;
  pixel.b += c.b * k;
}

}  // namespace

// An 8 x 8 grid of 32-pixel steel panels with bevels; each panel is plain, vented,
// carries a light strip or a rivet grid, chosen by a hash of its place. Everything
// is periodic in 256 pixels, so the picture tiles both ways.
Canvas makeTunnelWall() {
  const int size = 256, panel = 32;
  const Colour steel{0.30f, 0.34f, 0.42f};
  const Colour steelDark{0.10f, 0.12f, 0.17f};
  const Colour light{0.25f, 0.85f, 1.0f};
  const Colour warm{1.0f, 0.45f, 0.15f};
  return paintSquare(size, [&](int x, int y) {
    int px = x / panel, py = y / panel;
    int lx = x % panel, ly = y % panel;
    uint32_t kind = hash3(px, py, 0, 77) % 5;
    float grime = fractalNoise(x / 32.0f, y / 32.0f, 3, 4, 8, 8);
    Colour c = mix(steelDark, steel, 0.55f + 0.45f * grime);
    // Bevel: lit upper-left edge, shaded lower-right edge, dark groove between panels.
    if (lx < 2 || ly < 2) c = scale(c, 1.45f);
    if (lx > panel - 3 || ly > panel - 3) c = scale(c, 0.45f);
    if (lx == 0 || ly == 0) c = {0.02f, 0.02f, 0.03f};
    const bool inner = lx >= 5 && lx <= panel - 6 && ly >= 5 && ly <= panel - 6;
    if (kind == 1 && inner && (ly % 4) < 2) {
      c = scale(c, 0.25f);                                       // vents
    } else if (kind == 2 && lx >= 6 && lx <= panel - 7 && ly >= 13 && ly <= 18) {
      float glow = 1.0f - std::fabs(ly - 15.5f) / 3.5f;          // light strip
      c = mix(scale(c, 0.3f), light, 0.4f + 0.6f * glow);
    } else if (kind == 3 && inner) {
      float dx = (lx - 5) % 6 - 2.5f, dy = (ly - 5) % 6 - 2.5f;  // rivets
      if (dx * dx + dy * dy < 2.5f) c = scale(c, 1.6f);
      else if (dx * dx + dy * dy < 4.5f) c = scale(c, 0.6f);
    } else if (kind == 4 && lx >= 10 && lx <= 21 && ly >= 10 && ly <= 21) {
      float dx = lx - 15.5f, dy = ly - 15.5f;                    // warning lamp
      float r = std::sqrt(dx * dx + dy * dy);
      if (r < 5.5f) c = mix(scale(c, 0.2f), warm, std::clamp(1.2f - r / 5.5f, 0.0f, 1.0f));
    }
    return c;
  });
}

// Diagonal neon bands, magenta through cyan, on a dark ground.
Canvas makeRingColours() {
  const int size = 128;
  return paintSquare(size, [](int x, int y) {
    float s = (x + y) / static_cast<float>(size);      // wraps in both directions
    float band = 0.5f + 0.5f * std::cos(kTwoPi * s * 2.0f);
    Colour a{0.95f, 0.15f, 0.75f}, b{0.15f, 0.85f, 1.0f};
    return scale(mix(a, b, 0.5f + 0.5f * std::sin(kTwoPi * x / size)), 0.25f + 0.75f * band * band);
  });
}

// Faint scan lines under a vignette, dark enough to add almost nothing.
Canvas makeOverlay() {
  const int size = 256;
  return paintSquare(size, [](int x, int y) {
    float u = centred(x, size), v = centred(y, size);
    float vignette = std::clamp(1.0f - 0.6f * (u * u + v * v), 0.0f, 1.0f);
    float scan = (y % 4 < 2) ? 1.0f : 0.35f;
    float k = 0.12f * vignette * scan;
    Colour c{k * 0.6f, k * 0.9f, k};
    addTo(c, {0.05f, 0.02f, 0.08f}, vignette * (1.0f - scan) * 0.5f);
    return c;
  });
}
