#include "tools/datagen/terrain.h"

#include <algorithm>
#include <cmath>

#include "tools/datagen/noise.h"

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr int kPeriodRows = 255;

// Smoothstep from edge0 to edge1.
float smooth(float edge0, float edge1, float x) {
  float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Row position as lattice coordinate for noise that wraps every 255 rows.
float rowLattice(int row, int cells) {
  return static_cast<float>(row % kPeriodRows) * static_cast<float>(cells) / kPeriodRows;
}

// Floor half-width in columns at a (fractional) row.
float floorHalfWidth(float row) {
  float phase = kTwoPi * row / kPeriodRows;
  return 3.2f + 0.9f * std::sin(3.0f * phase + 2.0f);
}

// Sample (0 highest, 255 deepest) at one column of one row.
float sampleAt(int row, int column) {
  const float centre = canyonCentre(static_cast<float>(row % kPeriodRows));
  const float d = std::fabs(static_cast<float>(column) - centre);
  const float half = floorHalfWidth(static_cast<float>(row % kPeriodRows));
  // Floor: deep with a gentle ripple.
  float floorSample = 188.0f + 22.0f * (fractalNoise(rowLattice(row, 34), column * 0.7f, 11, 3, 34) - 0.5f);
  // Rim and plateau: high, rougher, highest at the outer edges.
  float rimNoise = fractalNoise(rowLattice(row, 17), column * 0.45f, 23, 4, 17);
  float rimSample = 40.0f + 40.0f * (rimNoise - 0.5f);
  float outer = smooth(half + 5.0f, 15.5f, d);   // 0 at the rim, 1 at the edge columns
  float plateau = rimSample * (1.0f - outer) + (6.0f + 10.0f * rimNoise) * outer;
  // Wall: steep rise from the floor to the rim, with a ledge halfway.
  float rise = smooth(half, half + 4.5f, d);
  float ledge = 0.12f * std::sin(rise * 3.14159265f) * (fractalNoise(rowLattice(row, 51), d, 37, 2, 51) - 0.3f);
  float k = std::clamp(rise + ledge, 0.0f, 1.0f);
  return floorSample * (1.0f - k) + plateau * k;
}

}  // namespace

// Slow meander of the floor around column 16. Only long waves: the texture
// repeats every 256 rows and the heights every 255, so the texture slips one
// row against the floor per repeat, which long waves hide.
float canyonCentre(float row) {
  float phase = kTwoPi * row / kPeriodRows;
  return 16.0f + 1.6f * std::sin(phase) + 0.6f * std::sin(2.0f * phase + 1.0f);
}

// Samples for all rows; row 255 repeats row 0 because every term is periodic in 255.
std::vector<uint8_t> makeHeightmap() {
  std::vector<uint8_t> samples(kHeightRows * kHeightColumns);
  for (int r = 0; r < kHeightRows; ++r)
    for (int c = 0; c < kHeightColumns; ++c)
      samples[r * kHeightColumns + c] =
          static_cast<uint8_t>(std::lround(std::clamp(sampleAt(r, c), 0.0f, 255.0f)));
  return samples;
}

// Floor, walls and rims by distance from the canyon's centre in each texture row
// (row y lies between heightmap rows y and y + 1), with broken rock on the walls
// and a glowing guide line down the floor. Row 255 meets row 0 as the heights do.
Canvas makeTerrainTexture() {
  const int size = 256;
  Canvas canvas(size, size);
  const Colour floorDark{0.05f, 0.06f, 0.11f};
  const Colour floorLight{0.13f, 0.15f, 0.24f};
  const Colour wallDark{0.08f, 0.06f, 0.14f};
  const Colour wallLight{0.46f, 0.34f, 0.58f};
  const Colour rim{0.60f, 0.55f, 0.72f};
  const Colour plateau{0.16f, 0.14f, 0.20f};
  const Colour glow{0.10f, 0.85f, 1.00f};
  for (int y = 0; y < size; ++y) {
    const float row = static_cast<float>(y) + 0.5f;
    const float centre = canyonCentre(row), half = floorHalfWidth(row);
    for (int x = 0; x < size; ++x) {
      float u = (x + 0.5f) / 8.0f;                 // column coordinate, 0..32
      float d = std::fabs(u - centre);
      float grain = fractalNoise(x / 16.0f, y / 16.0f, 5, 4, 16, 16);
      float strata = 0.5f + 0.5f * std::sin(u * 2.3f + 3.0f * (fractalNoise(u * 0.5f, y / 32.0f, 9, 2, 16, 8) - 0.5f));
      // Broken rock: ridged noise, cracks where it crosses its middle.
      float rock = fractalNoise(x / 8.0f, y / 8.0f, 13, 3, 32, 32);
      float crack = std::clamp(std::fabs(rock - 0.5f) * 12.0f, 0.0f, 1.0f);
      float wallK = smooth(half - 0.5f, half + 1.0f, d) * (1.0f - smooth(half + 4.0f, half + 5.5f, d));
      float rimK = smooth(half + 3.5f, half + 5.0f, d) * (1.0f - smooth(half + 6.0f, half + 8.5f, d));
      float plateauK = smooth(half + 6.0f, half + 8.5f, d);
      Colour c = mix(floorDark, floorLight, grain);
      // Walls: the left wall catches more light than the right one.
      float side = u < centre ? 1.0f : 0.6f;
      Colour wall = scale(mix(wallDark, wallLight, 0.55f * rock + 0.25f * strata + 0.2f * grain), side * (0.45f + 0.55f * crack));
      c = mix(c, wall, wallK);
      c = mix(c, scale(rim, 0.7f + 0.5f * grain), rimK);
      c = mix(c, scale(plateau, 0.6f + 0.8f * grain), plateauK);
      // Guide line down the floor, with pulses every 32 rows.
      float line = std::exp(-(u - centre) * (u - centre) * 40.0f);
      float pulse = 0.45f + 0.55f * std::pow(0.5f + 0.5f * std::cos(kTwoPi * y / 32.0f), 6.0f);
      c.r += glow.r * line * pulse;
      c.g += glow.g * line * pulse;
      c.b += glow.b * line * pulse;
      canvas.at(x, y) = c;
    }
  }
  return canvas;
}
