#include "tools/datagen/noise.h"

#include <cmath>

// Integer hash (a few rounds of multiply and xor-shift).
uint32_t hash3(int32_t x, int32_t y, int32_t z, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
  h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
  h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h = (h ^ (h >> 12)) * 0x297A2D39u;
  h ^= static_cast<uint32_t>(z) * 0x27D4EB2Fu;
  h = (h ^ (h >> 15)) * 0x165667B1u;
  return h ^ (h >> 16);
}

// Hash as 0..1.
float hashUnit(int32_t x, int32_t y, int32_t z, uint32_t seed) {
  return static_cast<float>(hash3(x, y, z, seed) >> 8) * (1.0f / 16777216.0f);
}

namespace {

// Lattice index wrapped into its period (no wrap when period is 0).
int32_t wrapIndex(int32_t i, int period) {
  if (period <= 0) return i;
  return ((i % period) + period) % period;
}

// Smoothstep weight.
float fade(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

// Bilinear interpolation of hashed lattice values with smooth weights.
float valueNoise(float x, float y, uint32_t seed, int periodX, int periodY) {
  float fx = std::floor(x), fy = std::floor(y);
  int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
  float tx = fade(x - fx), ty = fade(y - fy);
  int32_t x0 = wrapIndex(ix, periodX), x1 = wrapIndex(ix + 1, periodX);
  int32_t y0 = wrapIndex(iy, periodY), y1 = wrapIndex(iy + 1, periodY);
  float a = hashUnit(x0, y0, 0, seed), b = hashUnit(x1, y0, 0, seed);
  float c = hashUnit(x0, y1, 0, seed), d = hashUnit(x1, y1, 0, seed);
  float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

// Octaves of value noise.
float fractalNoise(float x, float y, uint32_t seed, int octaves, int periodX, int periodY) {
  float sum = 0, weight = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += weight * valueNoise(x, y, seed + static_cast<uint32_t>(o) * 101u, periodX, periodY);
    total += weight;
    weight *= 0.5f;
    x *= 2;
    y *= 2;
    periodX *= 2;
    periodY *= 2;
  }
  return sum / total;
}
