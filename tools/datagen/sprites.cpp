// The two additive sprites: the tunnel's cell flash and the exhaust glow.
#include <algorithm>
#include <cmath>

#include "tools/datagen/pictures.h"

// A white-cyan core with a four-pointed star, fading to black at the cell's edge.
Canvas makeBlink() {
  const int size = 128;
  return paintSquare(size, [](int x, int y) -> Colour {
    float u = centred(x, size);
    float v = centred(y, size);
    float r2 = u * u + v * v;
    float edge = std::clamp(1.0f - std::max(std::fabs(u), std::fabs(v)), 0.0f, 1.0f);
    edge = std::min(1.0f, edge * 6.0f);          // black border so cells stay apart
    float core = std::exp(-r2 * 9.0f);
    float halo = std::exp(-r2 * 2.2f) * 0.55f;
    float star = (std::exp(-u * u * 220.0f) * std::exp(-v * v * 3.0f) +
                  std::exp(-v * v * 220.0f) * std::exp(-u * u * 3.0f)) * 0.7f;
    float k = (core + halo + star) * edge;
    return {0.75f * k + 0.35f * core, 0.92f * k + 0.1f * core, 1.0f * k};
  });
}

// A smooth radial falloff, white, black at the corners and edges.
Canvas makeParticle() {
  const int size = 64;
  return paintSquare(size, [](int x, int y) -> Colour {
    float u = centred(x, size);
    float v = centred(y, size);
    float r = std::sqrt(u * u + v * v);
    float falloff = std::clamp(1.0f - r, 0.0f, 1.0f);
    float k = 0.75f * falloff * falloff + 0.35f * std::exp(-r * r * 14.0f) * falloff;
    float white = std::min(1.0f, k);
    return {white, white, white};
  });
}
